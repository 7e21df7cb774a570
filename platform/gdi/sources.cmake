list(APPEND PLATFORM_GDI_SOURCES
  gdi/objects.cpp
  gdi/dc.cpp
  gdi/draw.cpp
  gdi/blit.cpp
  gdi/fonts.cpp
  gdi/text.cpp
  gdi/glyphs.cpp
  gdi/glyph_tables.cpp
  gdi/picture_tables.cpp
  gdi/pictures.cpp
  gdi/muldiv.cpp
)
# Below the tables: the desktop's fonts and XPM decoder (fontconfig, SDL_ttf,
# SDL_image); the browser has none.
if(EMSCRIPTEN)
  list(APPEND PLATFORM_GDI_SOURCES gdi/system_fonts_none.cpp)
else()
  list(APPEND PLATFORM_GDI_SOURCES gdi/system_fonts.cpp gdi/argb.cpp)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/tables/tables.cmake)
