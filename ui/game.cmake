# The game: every window of the program, the cell rules, the layout and start-up,
# and the program itself.
add_library(game STATIC
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cellactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${PROJECT_SOURCE_DIR}/puzzle/newgame.cpp
)
target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game PUBLIC graphics resources records puzzle platform)

add_executable(pixelsifter ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(pixelsifter PRIVATE game)
