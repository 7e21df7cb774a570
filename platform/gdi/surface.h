// The seam between the window core and the drawing code: a device context that
// draws onto a pixel surface.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace gdi {

// Pixels are 0x00RRGGBB, row after row; pitch counts pixels.
struct Surface {
    uint32_t* pixels;
    int width;
    int height;
    int pitch;
};

// A context whose logical (0, 0) lies at `origin` on the surface and whose drawing
// is clipped to `clip` (surface coordinates, right and bottom exclusive) and to
// the surface. A null surface makes a context that measures but draws nothing
// (the screen context of GetDC(nullptr)).
HDC CreateSurfaceDC(const Surface* surface, POINT origin, RECT clip);
void DestroySurfaceDC(HDC dc);

// Colour conversions between COLORREF (0x00BBGGRR) and surface pixels.
inline uint32_t ToPixel(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}
inline COLORREF FromPixel(uint32_t p) {
    return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

}  // namespace gdi
