// Fills, lines and single pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/dc.h"

namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

// The surface point (program pixels) a logical point lands on; false when it is clipped away.
bool PointAt(const gdi::Canvas& canvas, int x, int y, int64_t& px, int64_t& py) {
    if (canvas.pixels == nullptr) return false;
    px = int64_t(x) + canvas.origin.x;
    py = int64_t(y) + canvas.origin.y;
    return px >= canvas.clip.left && px < canvas.clip.right && py >= canvas.clip.top && py < canvas.clip.bottom;
}

// The steps of a line along its longer axis that fall inside [low, high) on that
// axis, for a line starting at `start` and moving by `direction` each step.
void StepsInside(int64_t start, int direction, int64_t steps, int64_t low, int64_t high, int64_t& first,
                 int64_t& last) {
    if (direction > 0) {
        first = low - start;
        last = high - start;
    } else {
        first = start - high + 1;
        last = start - low + 1;
    }
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps);
}

// Step i along the major axis plots the minor coordinate start + round(i * minor / major),
// halves rounded away from the start: the pixels Bresenham's algorithm picks. Only the
// steps inside the clip are visited, so a line of any length costs no more than the
// clip is wide.
void DrawLine(const gdi::Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t colour) {
    if (canvas.pixels == nullptr) return;
    const bool steep = std::abs(int64_t(y1) - y0) > std::abs(int64_t(x1) - x0);
    int64_t majorStart = steep ? int64_t(y0) + canvas.origin.y : int64_t(x0) + canvas.origin.x;
    int64_t minorStart = steep ? int64_t(x0) + canvas.origin.x : int64_t(y0) + canvas.origin.y;
    int64_t majorDelta = steep ? int64_t(y1) - y0 : int64_t(x1) - x0;
    int64_t minorDelta = steep ? int64_t(x1) - x0 : int64_t(y1) - y0;
    const int majorDirection = majorDelta < 0 ? -1 : 1;
    const int minorDirection = minorDelta < 0 ? -1 : 1;
    const int64_t major = std::abs(majorDelta);
    const int64_t minor = std::abs(minorDelta);
    if (major == 0) return;

    const RECT& clip = canvas.clip;
    int64_t first, last;
    StepsInside(majorStart, majorDirection, major, steep ? clip.top : clip.left, steep ? clip.bottom : clip.right,
                first, last);
    if (first >= last) return;

    const int64_t denominator = 2 * major;
    // In 128 bits: a line may start billions of pixels before the clip.
    const __int128 numerator = __int128(2) * first * minor + major;
    int64_t offset = int64_t(numerator / denominator);
    int64_t remainder = int64_t(numerator % denominator);
    const int64_t minorLow = steep ? clip.left : clip.top;
    const int64_t minorHigh = steep ? clip.right : clip.bottom;
    for (int64_t i = first; i < last; ++i) {
        int64_t m = majorStart + majorDirection * i;
        int64_t n = minorStart + minorDirection * offset;
        if (n >= minorLow && n < minorHigh) {
            gdi::Plot(canvas, steep ? n : m, steep ? m : n, colour);
        }
        remainder += 2 * minor;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++offset;
        }
    }
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    gdi::Canvas canvas;
    COLORREF colour;
    if (rect == nullptr || !gdi::CanvasOf(dc, canvas) || !gdi::BrushColour(brush, colour)) return 0;
    if (canvas.pixels == nullptr) return 1;
    gdi::FillArea(canvas, gdi::ToClippedPixels(canvas, *rect), gdi::ToPixel(colour));
    return 1;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (context == nullptr) return FALSE;
    if (previous != nullptr) *previous = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    gdi::DeviceContext* context = gdi::FindDC(dc);
    gdi::Canvas canvas;
    if (context == nullptr || !gdi::CanvasOf(dc, canvas)) return FALSE;
    const gdi::Object* pen = gdi::FindObject(context->pen, gdi::Object::Pen);
    const COLORREF colour = pen != nullptr ? pen->colour : RGB(0, 0, 0);
    DrawLine(canvas, context->position.x, context->position.y, x, y, gdi::ToPixel(colour));
    context->position = POINT{x, y};
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    gdi::Canvas canvas;
    if (!gdi::CanvasOf(dc, canvas)) return kInvalidColour;
    int64_t px, py;
    if (!PointAt(canvas, x, y, px, py)) return kInvalidColour;
    gdi::Plot(canvas, px, py, gdi::ToPixel(colour));
    return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    gdi::Canvas canvas;
    if (!gdi::CanvasOf(dc, canvas)) return kInvalidColour;
    // A program pixel's device pixels may differ only under text; its first one stands for it.
    int64_t px, py;
    if (!PointAt(canvas, x, y, px, py)) return kInvalidColour;
    return gdi::FromPixel(canvas.pixels[py * canvas.scale * canvas.pitch + px * canvas.scale]);
}
