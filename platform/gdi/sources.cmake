list(APPEND PLATFORM_GDI_SOURCES
  gdi/objects.cpp
  gdi/dc.cpp
  gdi/draw.cpp
  gdi/blit.cpp
  gdi/fonts.cpp
  gdi/text.cpp
  gdi/glyphs.cpp
  gdi/pictures.cpp
  gdi/argb.cpp
  gdi/muldiv.cpp
)
