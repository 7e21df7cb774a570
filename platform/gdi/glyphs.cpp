// Text laid out by glyph advances, rendered one glyph at a time.
#include "platform/gdi/glyphs.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/gdi/argb.h"

namespace gdi {
namespace {

// The code points of well-formed UTF-8 (what the text layer makes of its
// Latin bytes); anything malformed becomes the replacement character.
std::vector<uint32_t> CodePoints(const std::string& utf8) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        points.push_back(code);
        i += length;
    }
    return points;
}

// One glyph as SDL_ttf draws it, kept: lines that are new each time (a
// clock, a time) reuse the glyphs of the lines before them.
struct Glyph {
    bool known = false;  // the font has metrics for it
    int minx = 0;
    int maxy = 0;
    int advance = 0;
    ArgbImage image;     // empty for a glyph without ink (a space)
};

constexpr size_t kMostCachedGlyphs = 4096;

std::map<std::pair<TTF_Font*, uint32_t>, Glyph>& Glyphs() {
    static auto* glyphs = new std::map<std::pair<TTF_Font*, uint32_t>, Glyph>();
    return *glyphs;
}

// Only between lines: a line in the making holds on to the glyphs it placed.
void TrimGlyphs() {
    if (Glyphs().size() >= kMostCachedGlyphs) Glyphs().clear();
}

const Glyph& GlyphOf(TTF_Font* font, uint32_t code) {
    auto& glyphs = Glyphs();
    auto key = std::make_pair(font, code);
    auto found = glyphs.find(key);
    if (found != glyphs.end()) return found->second;
    Glyph glyph;
    glyph.known = TTF_GlyphMetrics32(font, code, &glyph.minx, nullptr, nullptr, &glyph.maxy, &glyph.advance) == 0;
    if (glyph.known) TakeArgb(TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255}), glyph.image);
    return glyphs.emplace(key, std::move(glyph)).first->second;
}

struct Placed {
    int x = 0;  // where the glyph's picture starts, from the line's origin
    int y = 0;
    const ArgbImage* image = nullptr;
};

}  // namespace

int AdvanceWidth(TTF_Font* font, const std::string& utf8) {
    TrimGlyphs();
    int width = 0;
    for (uint32_t code : CodePoints(utf8)) width += GlyphOf(font, code).advance;
    return width;
}

GlyphMask RenderLine(TTF_Font* font, const std::string& utf8) {
    // SDL_ttf draws a glyph with its pen origin moved right by the ink that
    // reaches left of the pen, and down by the ink that rises above the ascent.
    TrimGlyphs();
    const int ascent = TTF_FontAscent(font);
    std::vector<Placed> glyphs;
    int pen = 0;
    for (uint32_t code : CodePoints(utf8)) {
        const Glyph& glyph = GlyphOf(font, code);
        if (!glyph.known) continue;
        if (glyph.image.width > 0 && glyph.image.height > 0) {
            glyphs.push_back(Placed{pen - std::max(0, -glyph.minx), -std::max(0, glyph.maxy - ascent), &glyph.image});
        }
        pen += glyph.advance;
    }
    GlyphMask mask;
    if (glyphs.empty()) return mask;
    int left = 0, top = 0, right = pen, bottom = TTF_FontHeight(font);
    for (const Placed& g : glyphs) {
        left = std::min(left, g.x);
        top = std::min(top, g.y);
        right = std::max(right, g.x + g.image->width);
        bottom = std::max(bottom, g.y + g.image->height);
    }
    mask.left = left;
    mask.top = top;
    mask.width = right - left;
    mask.height = bottom - top;
    mask.alpha.assign(size_t(mask.width) * size_t(mask.height), 0);
    // Neighbouring glyphs may share a column of antialiased pixels: the darker wins.
    for (const Placed& g : glyphs) {
        for (int y = 0; y < g.image->height; ++y) {
            uint8_t* row = &mask.alpha[size_t(g.y - top + y) * size_t(mask.width) + size_t(g.x - left)];
            const uint32_t* from = &g.image->argb[size_t(y) * size_t(g.image->width)];
            for (int x = 0; x < g.image->width; ++x) row[x] = std::max(row[x], uint8_t(from[x] >> 24));
        }
    }
    return mask;
}

}  // namespace gdi
