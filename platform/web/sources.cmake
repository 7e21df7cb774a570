# The window layer in the browser (included by platform/CMakeLists.txt when
# building with Emscripten): the web backend in place of SDL, X11, the headless
# backend and the starting of other programs.
list(REMOVE_ITEM PLATFORM_CORE_SOURCES
  core/sdl_backend.cpp core/sdl_input.cpp core/x11_desktop.cpp core/desktop_scale.cpp
  core/headless.cpp core/processes.cpp)
list(APPEND PLATFORM_CORE_SOURCES core/web_backend.cpp core/web_shims.cpp)
# The help pages lie beside the game on the site; see MarkHelpPresent.
set_property(SOURCE core/web_backend.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PIXELSIFTER_WEB_HELP_MARKER="${PROJECT_BINARY_DIR}/help/Pixelsifter-help/index.html")

set(PLATFORM_WEB_LINK_OPTIONS
  "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/library.js"
  "SHELL:-lidbfs.js")
