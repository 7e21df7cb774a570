// A typeface: one font at one pixel size, as the text code draws with it. For
// each of the 256 characters of the Windows Latin code page it gives the
// glyph's advance, where its ink stands and the ink's antialiased coverage.
//
// Two kinds stand behind it: glyph tables made at build time from the desktop's
// fonts (glyph_tables.h), which both the desktop and the browser draw from, and
// on the desktop the font files themselves through SDL_ttf (system_fonts.h) for
// any face or size the tables do not hold. Both give the same glyphs for the
// same face and size, so text looks the same whichever drew it.
#pragma once

#include <cstdint>

namespace gdi {

struct TypefaceMetrics {
    int height = 0;        // ascent plus descent: the cell of a line
    int ascent = 0;
    int lineSkip = 0;      // the font's own distance from line to line
    int aveCharWidth = 0;  // the rounded average width of the 52 letters: the dialog base unit
    int maxCharWidth = 0;  // the widest advance among the printable ASCII characters
};

struct Glyph {
    bool known = false;  // the font has metrics for the character; an unknown one takes no room
    int minx = 0;        // the ink's left edge from the pen
    int maxy = 0;        // the ink's top above the base line
    int advance = 0;
    int width = 0;       // the glyph's picture as SDL_ttf makes it (it places the glyph in
    int height = 0;      // a line); 0 x 0 for a glyph without one
    // Where in the picture the ink lies; all of the picture outside it is blank.
    int inkLeft = 0;
    int inkTop = 0;
    int inkWidth = 0;
    int inkHeight = 0;
    const uint8_t* coverage = nullptr;  // the ink box, row after row
};

class Typeface {
public:
    virtual ~Typeface() = default;
    virtual const TypefaceMetrics& Metrics() const = 0;
    // `character` is a byte of the code page. The glyph stays valid as long as the typeface.
    virtual const Glyph& GlyphOf(unsigned char character) = 0;
};

// The Unicode code point of a byte of the Windows Latin code page (0x80 to 0x9F
// hold the euro sign, typographic quotes and more; their unused places give the
// replacement character U+FFFD).
uint32_t CodePointOf(unsigned char character);

}  // namespace gdi
