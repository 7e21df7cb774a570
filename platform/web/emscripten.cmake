# Settings of the browser build, for every target (emcmake cmake ...).
# In wasm32 the program's string literals would lie below 64 KiB, where a name
# reads as an integer resource number; the data starts above that.
add_link_options("SHELL:-sGLOBAL_BASE=65536" "SHELL:-sALLOW_MEMORY_GROWTH=1")

# The game's page (and the browser tests' build of it): message loops that wait
# sleep through ASYNCIFY; the data directory comes from IndexedDB before start.
set(PIXELSIFTER_WEB_LINK
  "SHELL:-sASYNCIFY"
  "SHELL:-sASYNCIFY_IMPORTS=['px_web_wait','px_web_sync_files','px_web_yield']"
  "SHELL:-sASYNCIFY_STACK_SIZE=65536"
  "SHELL:-sENVIRONMENT=web"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/pre.js")
