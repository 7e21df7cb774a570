# The glyph and picture tables, written at build time by glyphtables (a native
# program) into the build tree, and the source that compiles them in.
#   PIXELSIFTER_GLYPH_FACES      the game's faces: R/B (regular/bold) and the em at 1x
#   PIXELSIFTER_EMBEDDED_SCALES  the scales whose glyphs are compiled in (the others are
#                                only written as files, glyphs-S.bin, to load at run time)
#   PIXELSIFTER_GLYPHTABLES      a cross build (Emscripten) runs a native glyphtables from
#                                a native build tree: give its path
set(PIXELSIFTER_GLYPH_FACES "R11,R13,B12,B15")
set(PIXELSIFTER_EMBEDDED_SCALES "1,2,3" CACHE STRING "Scales whose glyph tables are compiled into the program")
set(GLYPH_TABLES_DIR ${CMAKE_CURRENT_BINARY_DIR}/tables)
file(MAKE_DIRECTORY ${GLYPH_TABLES_DIR})

if(EMSCRIPTEN)
  set(PIXELSIFTER_GLYPHTABLES "" CACHE FILEPATH "A native glyphtables program (from a native build)")
  if(NOT PIXELSIFTER_GLYPHTABLES)
    message(FATAL_ERROR "A cross build needs -DPIXELSIFTER_GLYPHTABLES=<native build>/platform/glyphtables")
  endif()
  set(glyphtables_command ${PIXELSIFTER_GLYPHTABLES})
  set(glyphtables_depends ${PIXELSIFTER_GLYPHTABLES})
else()
  add_executable(glyphtables ${CMAKE_CURRENT_LIST_DIR}/glyphtables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../system_fonts.cpp ${CMAKE_CURRENT_LIST_DIR}/../argb.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../glyphs.cpp ${CMAKE_CURRENT_LIST_DIR}/../../core/codepage.cpp)
  target_include_directories(glyphtables PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(glyphtables PRIVATE
    PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE PkgConfig::FONTCONFIG)
  set(glyphtables_command $<TARGET_FILE:glyphtables>)
  set(glyphtables_depends glyphtables)
endif()

file(GLOB GLYPH_TABLES_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/art/*.xpm)
list(SORT GLYPH_TABLES_PICTURES)
string(REPLACE "," ";" glyph_table_scales "1,2,3")
set(glyph_table_files "")
foreach(scale ${glyph_table_scales})
  list(APPEND glyph_table_files ${GLYPH_TABLES_DIR}/glyphs-${scale}.bin)
endforeach()
add_custom_command(
  OUTPUT ${GLYPH_TABLES_DIR}/embedded_tables.cpp ${GLYPH_TABLES_DIR}/pictures.bin ${glyph_table_files}
  COMMAND ${glyphtables_command} ${GLYPH_TABLES_DIR} --faces ${PIXELSIFTER_GLYPH_FACES} --scales 1,2,3
          --embed ${PIXELSIFTER_EMBEDDED_SCALES} --pictures ${GLYPH_TABLES_PICTURES}
  DEPENDS ${glyphtables_depends} ${GLYPH_TABLES_PICTURES}
  COMMENT "Glyph and picture tables"
  VERBATIM)
list(APPEND PLATFORM_GDI_SOURCES ${GLYPH_TABLES_DIR}/embedded_tables.cpp)
