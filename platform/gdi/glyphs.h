// Lines of text laid out glyph after glyph, each glyph moving the pen by its
// own advance, with no kerning between pairs: the widths and positions dialogs
// and menus were measured with. (SDL_ttf shapes whole strings with HarfBuzz,
// which kerns whatever the font's kerning setting says, so "A Brackwater"
// would read "ABrackwater"; lines are therefore built here from single glyphs.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/typeface.h"

namespace gdi {

// Gives a glyph whose `width` x `height` picture is `picture` the box its ink
// takes, and that box's coverage, kept in `ink`.
void CropToInk(Glyph& glyph, const uint8_t* picture, std::vector<uint8_t>& ink);

// The width of a line of code page text: the sum of its glyphs' advances.
int AdvanceWidth(Typeface& face, const std::string& text);

// The antialiased coverage of a line. The mask's first pixel lies at (left,
// top) from the line's origin, the top-left corner of its cell: ink that
// reaches before the pen's start or above the cell (a 'j' at the start, an
// accented capital) is kept.
struct GlyphMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};
GlyphMask RenderLine(Typeface& face, const std::string& text);

}  // namespace gdi
