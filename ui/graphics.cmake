# The drawing objects and picture helpers the windows and dialogs share.
add_library(graphics STATIC ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp)
target_include_directories(graphics PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics PUBLIC resources platform)
