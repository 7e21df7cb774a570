// Device contexts: where drawing lands and with what it is drawn.
//
// A surface context draws onto a pixel surface the window core owns (a window's
// framebuffer) at an origin and within a clip rectangle. A memory context draws
// onto the bitmap selected into it.
#pragma once

#include <cstdint>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct DeviceContext {
    bool memory = false;
    const Surface* surface = nullptr;  // surface contexts; nullptr measures but draws nothing
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};             // surface coordinates
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;          // memory contexts
    POINT position{0, 0};
    int bkMode = OPAQUE;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
};

DeviceContext* FindDC(HDC dc);

// The pixels a context draws on, as the drawing routines need them. Origin and
// clip are in program pixels of the surface (the clip already cut to the pixel
// array, and possibly empty); width, height and pitch count device pixels, of
// which each program pixel covers scale x scale. Memory bitmaps have scale 1.
struct Canvas {
    uint32_t* pixels = nullptr;  // nullptr: nothing to draw on
    int width = 0;
    int height = 0;
    int pitch = 0;
    int scale = 1;
    uintptr_t owner = 0;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
};
bool CanvasOf(HDC dc, Canvas& canvas);  // false for a handle that is no context

inline bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}
RECT Intersect(const RECT& a, const RECT& b);
// A rectangle in a context's logical coordinates, moved to pixel coordinates and cut to the clip.
RECT ToClippedPixels(const Canvas& canvas, const RECT& logical);

// Fills an area given in program pixels of the surface (already clipped).
void FillArea(const Canvas& canvas, RECT area, uint32_t pixel);
// Sets the device pixels of one program pixel of the surface (inside the clip).
inline void Plot(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel) {
    if (canvas.scale == 1) {
        canvas.pixels[y * canvas.pitch + x] = pixel;
        return;
    }
    const int s = canvas.scale;
    for (int dy = 0; dy < s; ++dy) {
        uint32_t* row = canvas.pixels + (y * s + dy) * canvas.pitch + x * s;
        for (int dx = 0; dx < s; ++dx) row[dx] = pixel;
    }
}

}  // namespace gdi
