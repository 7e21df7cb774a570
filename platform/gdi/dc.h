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

// The pixels a context draws on, as the drawing routines need them: the clip is
// in pixel coordinates, already cut to the pixel array, and may be empty.
struct Canvas {
    uint32_t* pixels = nullptr;  // nullptr: nothing to draw on
    int width = 0;
    int height = 0;
    int pitch = 0;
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

}  // namespace gdi
