// Text laid out by glyph advances, composed from single glyphs.
#include "platform/gdi/glyphs.h"

#include <algorithm>

#include "platform/core/codepage.h"

namespace gdi {
namespace {

struct Placed {
    int x = 0;  // where the glyph's picture starts, from the line's origin
    int y = 0;
    const Glyph* glyph = nullptr;
};

}  // namespace

void CropToInk(Glyph& glyph, const uint8_t* picture, std::vector<uint8_t>& ink) {
    int x0 = glyph.width, y0 = glyph.height, x1 = 0, y1 = 0;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (picture[size_t(y) * size_t(glyph.width) + size_t(x)] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    ink.clear();
    glyph.inkLeft = x1 > x0 ? x0 : 0;
    glyph.inkTop = y1 > y0 ? y0 : 0;
    glyph.inkWidth = std::max(0, x1 - x0);
    glyph.inkHeight = std::max(0, y1 - y0);
    for (int y = 0; y < glyph.inkHeight; ++y) {
        const uint8_t* row = picture + size_t(glyph.inkTop + y) * size_t(glyph.width) + size_t(glyph.inkLeft);
        ink.insert(ink.end(), row, row + glyph.inkWidth);
    }
    glyph.coverage = ink.data();
}

// The code page has one table, beside the conversions of typed and pasted text.
uint32_t CodePointOf(unsigned char character) { return core::UnicodeOf(character); }

int AdvanceWidth(Typeface& face, const std::string& text) {
    int width = 0;
    for (unsigned char c : text) width += face.GlyphOf(c).advance;
    return width;
}

GlyphMask RenderLine(Typeface& face, const std::string& text) {
    // A glyph's picture starts where SDL_ttf puts it: its pen origin moved right
    // by the ink that reaches left of the pen, and down by the ink that rises
    // above the ascent.
    const TypefaceMetrics& metrics = face.Metrics();
    std::vector<Placed> glyphs;
    int pen = 0;
    for (unsigned char c : text) {
        const Glyph& glyph = face.GlyphOf(c);
        if (!glyph.known) continue;
        if (glyph.width > 0 && glyph.height > 0) {
            glyphs.push_back(Placed{pen - std::max(0, -glyph.minx), -std::max(0, glyph.maxy - metrics.ascent), &glyph});
        }
        pen += glyph.advance;
    }
    GlyphMask mask;
    if (glyphs.empty()) return mask;
    int left = 0, top = 0, right = pen, bottom = metrics.height;
    for (const Placed& g : glyphs) {
        left = std::min(left, g.x);
        top = std::min(top, g.y);
        right = std::max(right, g.x + g.glyph->width);
        bottom = std::max(bottom, g.y + g.glyph->height);
    }
    mask.left = left;
    mask.top = top;
    mask.width = right - left;
    mask.height = bottom - top;
    mask.alpha.assign(size_t(mask.width) * size_t(mask.height), 0);
    // Neighbouring glyphs may share a column of antialiased pixels: the darker wins.
    for (const Placed& g : glyphs) {
        const Glyph& glyph = *g.glyph;
        for (int y = 0; y < glyph.inkHeight; ++y) {
            uint8_t* row = &mask.alpha[size_t(g.y - top + glyph.inkTop + y) * size_t(mask.width) +
                                       size_t(g.x - left + glyph.inkLeft)];
            const uint8_t* from = &glyph.coverage[size_t(y) * size_t(glyph.inkWidth)];
            for (int x = 0; x < glyph.inkWidth; ++x) row[x] = std::max(row[x], from[x]);
        }
    }
    return mask;
}

}  // namespace gdi
