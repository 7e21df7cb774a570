// Glyph tables: typefaces made at build time by the generator (gdi/tables/)
// from the desktop's own fonts, through the same SDL_ttf rendering the desktop
// uses, so text drawn from them is the desktop's text pixel for pixel. Every
// build carries the tables it embeds (embedded_tables.cpp, generated); more can
// be added at run time, as the browser does with the 3x table when it needs it.
//
// A table holds typefaces of one family (Liberation Sans), each a weight and an
// em size in pixels: the game's faces at 1x, and at 2x and 3x every size the
// text code may step down to when a larger glyph run would overflow its box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/typeface.h"

namespace gdi {

// Adds the typefaces of a table (a file the generator wrote). The bytes are
// used in place and must stay as long as the program runs. False, and nothing
// added, for bytes that are not a whole table. A typeface already known is kept.
// A typeface's glyphs are read when it is first found; one whose glyphs do not
// read whole is then never found.
bool AddGlyphTable(const uint8_t* bytes, size_t size);

// The typeface of a weight and em size, or nullptr when no table holds it.
Typeface* FindTableTypeface(bool bold, int emPixels);

// The family the tables were made from ("Liberation Sans"), and the font file of
// a weight (its name without directory, "LiberationSans-Bold.ttf"); empty when
// no table is loaded.
std::string TableFamily();
std::string TableFontFile(bool bold);

// Tests draw the same text both ways: with false, FindTableTypeface finds
// nothing and every typeface comes from the system fonts.
void UseGlyphTables(bool use);

// Adds the tables compiled into this build, the first time it is called (every
// look-up above calls it).
void LoadEmbeddedTables();

// Defined by the generated source of the build: adds its compiled-in tables.
void AddCompiledInTables();

}  // namespace gdi
