// Text: measuring and drawing single lines with the selected font.
//
// Texts are bytes in the Windows Latin code page, drawn with the selected font's
// typeface (glyph tables, or the font file). A string is rendered once,
// antialiased, into an alpha mask that is kept, and every draw blends the mask
// onto the pixels in the text colour.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/glyphs.h"

namespace {

constexpr size_t kMostCachedMasks = 1024;

// A line as shown: control characters left out, and with prefix processing the
// '&' marks taken out ("&&" shows one '&') and the positions they underline kept.
struct Line {
    std::string shown;
    std::vector<size_t> underlined;
};

Line Shown(const std::string& text, bool prefixes) {
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) continue;
        if (prefixes && c == '&') {
            if (i + 1 >= text.size()) continue;
            ++i;
            if (text[i] != '&') line.underlined.push_back(line.shown.size());
        }
        line.shown += text[i];
    }
    return line;
}

std::vector<std::string> SplitLines(const std::string& text, bool singleLine) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n' && !singleLine) {
            lines.emplace_back();
        } else if (c != '\r' && c != '\n') {
            lines.back() += c;
        }
    }
    return lines;
}

struct Font {
    gdi::Typeface* typeface;
    gdi::FontMetrics metrics;
};

Font FontOf(const gdi::DeviceContext& context) {
    const gdi::FontFace& face = gdi::FaceOf(context.font);
    return Font{gdi::OpenTypeface(face), gdi::MetricsOf(face)};
}

int WidthOf(const Font& font, const std::string& text) {
    if (text.empty()) return 0;
    if (font.typeface == nullptr) return font.metrics.aveCharWidth * int(text.size());
    return gdi::AdvanceWidth(*font.typeface, text);
}

using Mask = gdi::GlyphMask;

const Mask& MaskOf(gdi::Typeface* typeface, const std::string& text) {
    static auto* masks = new std::map<std::pair<gdi::Typeface*, std::string>, Mask>();
    auto key = std::make_pair(typeface, text);
    auto found = masks->find(key);
    if (found != masks->end()) return found->second;
    if (masks->size() >= kMostCachedMasks) masks->clear();
    return masks->emplace(key, gdi::RenderLine(*typeface, text)).first->second;
}

void Blend(uint32_t& pixel, uint32_t colour, unsigned alpha) {
    if (alpha == 255) {
        pixel = colour;
        return;
    }
    const unsigned rest = 255 - alpha;
    auto channel = [&](int shift) {
        const unsigned over = (colour >> shift) & 0xFF;
        const unsigned under = (pixel >> shift) & 0xFF;
        return ((over * alpha + under * rest + 127) / 255) << shift;
    };
    pixel = channel(16) | channel(8) | channel(0);
}

// Text on a surface of scale s is drawn from the font at s times its size, in
// the box the 1x text takes (measured at 1x, as the program measures it): the
// base line at s times the 1x base line, the left edge at s times the 1x left
// edge. Hinting makes a larger size a little wider or narrower than s times the
// smaller; one that would overflow the box steps down until it fits.
struct ScaledMask {
    Mask mask;
    int ascent = 0;
};

const ScaledMask& ScaledMaskOf(const gdi::FontFace& face, gdi::Typeface* typeface, int scale,
                               const std::string& text, int boxWidth) {
    static auto* masks = new std::map<std::tuple<gdi::Typeface*, int, std::string>, ScaledMask>();
    auto key = std::make_tuple(typeface, scale, text);
    auto found = masks->find(key);
    if (found != masks->end()) return found->second;
    if (masks->size() >= kMostCachedMasks) masks->clear();
    ScaledMask scaled;
    gdi::FontFace larger = face;
    const int steps = std::max(1, face.emPixels);  // never below the 1x size
    for (int step = 0; step < steps; ++step) {
        larger.emPixels = face.emPixels * scale - step;
        gdi::Typeface* font = gdi::OpenTypeface(larger);
        if (font == nullptr) break;
        const int width = gdi::AdvanceWidth(*font, text);
        if (width <= boxWidth * scale || step + 1 == steps) {
            scaled.mask = gdi::RenderLine(*font, text);
            scaled.ascent = font->Metrics().ascent;
            break;
        }
    }
    return masks->emplace(key, std::move(scaled)).first->second;
}

// Blends the mask of a line whose origin is the device pixel (x, y), within `area` (device pixels).
void BlendMask(const gdi::Canvas& canvas, const Mask& mask, int x, int y, RECT area, uint32_t colour) {
    const int left = x + mask.left;
    const int top = y + mask.top;
    area = gdi::Intersect(area, RECT{left, top, left + mask.width, top + mask.height});
    for (int row = area.top; row < area.bottom; ++row) {
        const uint8_t* alpha = &mask.alpha[size_t(row - top) * size_t(mask.width)];
        uint32_t* pixels = canvas.pixels + size_t(row) * size_t(canvas.pitch);
        for (int column = area.left; column < area.right; ++column) {
            const unsigned a = alpha[column - left];
            if (a != 0) Blend(pixels[column], colour, a);
        }
    }
}

gdi::TextObserver textObserver = nullptr;

RECT Scaled(RECT r, int s) { return RECT{r.left * s, r.top * s, r.right * s, r.bottom * s}; }

RECT Union(const RECT& a, const RECT& b) {
    if (gdi::IsEmpty(a)) return b;
    if (gdi::IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Tells the observer where a line stands: its cell, and wherever the ink of the
// 1x glyphs or of the larger ones reaches beyond it (program pixels, rounded out).
void NoteTextBox(const gdi::Canvas& canvas, const gdi::DeviceContext& context, const Font& font, const Line& line,
                 int px, int py, RECT box, const RECT& clip) {
    if (font.typeface != nullptr && !line.shown.empty()) {
        const Mask& one = MaskOf(font.typeface, line.shown);
        box = Union(box, gdi::Intersect(RECT{px + one.left, py + one.top, px + one.left + one.width,
                                             py + one.top + one.height}, clip));
        const int s = canvas.scale;
        if (s > 1) {
            const ScaledMask& scaled =
                ScaledMaskOf(gdi::FaceOf(context.font), font.typeface, s, line.shown, WidthOf(font, line.shown));
            const int left = px * s + scaled.mask.left;
            const int top = (py + font.metrics.ascent) * s - scaled.ascent + scaled.mask.top;
            auto down = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
            RECT ink{down(left), down(top), down(left + scaled.mask.width + s - 1),
                     down(top + scaled.mask.height + s - 1)};
            box = Union(box, gdi::Intersect(ink, clip));
        }
    }
    if (!gdi::IsEmpty(box)) textObserver(canvas.owner, box);
}

// Draws one shown line with its top-left at logical (x, y), within `clip` (surface program pixels).
void DrawLine(const gdi::Canvas& canvas, const gdi::DeviceContext& context, const Font& font, const Line& line,
              int x, int y, const RECT& clip) {
    const int width = WidthOf(font, line.shown);
    const int px = x + canvas.origin.x;
    const int py = y + canvas.origin.y;
    const int s = canvas.scale;
    const RECT box = gdi::Intersect(RECT{px, py, px + width, py + font.metrics.height}, clip);
    if (textObserver != nullptr) NoteTextBox(canvas, context, font, line, px, py, box, clip);
    if (context.bkMode == OPAQUE) gdi::FillArea(canvas, box, gdi::ToPixel(context.bkColour));
    const uint32_t colour = gdi::ToPixel(context.textColour);
    if (font.typeface != nullptr && !line.shown.empty()) {
        if (s == 1) {
            BlendMask(canvas, MaskOf(font.typeface, line.shown), px, py, clip, colour);
        } else {
            const ScaledMask& scaled = ScaledMaskOf(gdi::FaceOf(context.font), font.typeface, s, line.shown, width);
            const int baseline = (py + font.metrics.ascent) * s;
            BlendMask(canvas, scaled.mask, px * s, baseline - scaled.ascent, Scaled(clip, s), colour);
        }
    }
    // The access key's underline: one pixel below the base line, under the whole letter.
    const int underlineY = py + std::min(font.metrics.ascent + 1, font.metrics.height - 1);
    for (size_t index : line.underlined) {
        const int from = px + WidthOf(font, line.shown.substr(0, index));
        const int to = px + WidthOf(font, line.shown.substr(0, index + 1));
        gdi::FillArea(canvas, gdi::Intersect(RECT{from, underlineY, to, underlineY + 1}, clip), colour);
    }
}

std::string TextOf(LPCSTR text, int count) {
    return std::string(text, count < 0 ? std::strlen(text) : strnlen(text, size_t(count)));
}

}  // namespace

// Single lines are placed in the rectangle as asked: left or centred across, and
// with DT_VCENTER centred on the font's cell height. Without DT_SINGLELINE the
// text breaks at its line feeds and stands from the top. The drawing is clipped
// to the rectangle. Returns the height of the text drawn, or 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    const gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::Canvas canvas;
    if (context == nullptr || text == nullptr || rect == nullptr || !gdi::CanvasOf(dc, canvas)) return 0;
    const Font font = FontOf(*context);
    const int lineHeight = font.metrics.height;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const std::vector<std::string> lines = SplitLines(TextOf(text, count), singleLine);
    const RECT clip = gdi::ToClippedPixels(canvas, *rect);

    int top = rect->top;
    if (singleLine && (format & DT_VCENTER) != 0) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line line = Shown(lines[i], (format & DT_NOPREFIX) == 0);
        int left = rect->left;
        if ((format & DT_CENTER) != 0) left = rect->left + (rect->right - rect->left - WidthOf(font, line.shown)) / 2;
        if (canvas.pixels != nullptr) DrawLine(canvas, *context, font, line, left, top + int(i) * lineHeight, clip);
    }
    return top - rect->top + int(lines.size()) * lineHeight;
}

namespace gdi {
void SetTextObserver(TextObserver observer) { textObserver = observer; }
}  // namespace gdi

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    const gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::Canvas canvas;
    if (context == nullptr || text == nullptr || count < 0 || !gdi::CanvasOf(dc, canvas)) return FALSE;
    const Line line = Shown(TextOf(text, count), false);
    if (canvas.pixels != nullptr) DrawLine(canvas, *context, FontOf(*context), line, x, y, canvas.clip);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
    const gdi::DeviceContext* context = gdi::FindDC(dc);
    if (context == nullptr || text == nullptr || count < 0 || size == nullptr) return FALSE;
    const Font font = FontOf(*context);
    size->cx = WidthOf(font, TextOf(text, count));
    size->cy = font.metrics.height;
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    const gdi::DeviceContext* context = gdi::FindDC(dc);
    if (context == nullptr || metrics == nullptr) return FALSE;
    const gdi::FontMetrics m = FontOf(*context).metrics;
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading;
    metrics->tmExternalLeading = m.externalLeading;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    metrics->tmWeight = m.weight;
    return TRUE;
}
