# Settings of the browser build, for every target (emcmake cmake ...).
# In wasm32 the program's string literals would lie below 64 KiB, where a name
# reads as an integer resource number; the data starts above that.
add_link_options("SHELL:-sGLOBAL_BASE=65536" "SHELL:-sALLOW_MEMORY_GROWTH=1")
