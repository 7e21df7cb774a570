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
  ${PROJECT_SOURCE_DIR}/puzzle/newgame.cpp
  ${PROJECT_SOURCE_DIR}/puzzle/progressdialog.cpp
  ${PROJECT_SOURCE_DIR}/records/besttimesdialogs.cpp
  ${PROJECT_SOURCE_DIR}/records/uploadtime.cpp
)
target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game PUBLIC graphics resources records puzzle platform)
# The help command's second choice when the help file cannot be opened: the HTML
# help where the build puts it.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PIXELSIFTER_HTMLHELP="${PROJECT_BINARY_DIR}/help/Pixelsifter-help/index.html")

add_executable(pixelsifter ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(pixelsifter PRIVATE game)
# Where the desktop entry's Exec=pixelsifter finds it, on the PATH.
install(TARGETS pixelsifter RUNTIME DESTINATION bin)
