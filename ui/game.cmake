# The game: every window of the program, the cell rules, the layout and start-up,
# and the program itself.
add_library(game STATIC
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cellactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opening.cpp
  ${PROJECT_SOURCE_DIR}/puzzle/newgame.cpp
  ${PROJECT_SOURCE_DIR}/puzzle/progressdialog.cpp
  ${PROJECT_SOURCE_DIR}/records/besttimesdialogs.cpp
  ${PROJECT_SOURCE_DIR}/records/uploadtime.cpp
)
target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game PUBLIC graphics resources records puzzle platform)
# Where the help command looks besides the working directory: beside the
# installed program (lib/games/pixelsifter/ to share/games/pixelsifter/help/), and the build.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PIXELSIFTER_BUILTHELP="${PROJECT_BINARY_DIR}/help"
  PIXELSIFTER_HELPFROMPROGRAM="../../../share/games/pixelsifter/help")

add_executable(pixelsifter ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(pixelsifter PRIVATE game)
# Installed out of the PATH: players start it through the launcher games/pixelsifter
# (packaging/), which finds it at ../lib/games/pixelsifter/ from its own place.
install(TARGETS pixelsifter RUNTIME DESTINATION lib/games/pixelsifter COMPONENT game)
