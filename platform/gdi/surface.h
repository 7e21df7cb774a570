// The seam between the window core and the drawing code: a device context that
// draws onto a pixel surface.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace gdi {

// Pixels are 0x00RRGGBB, row after row; pitch counts pixels. On a high-density
// screen one program pixel covers scale x scale pixels of the surface: width,
// height and pitch count those device pixels, while everything drawn is placed
// in program pixels.
struct Surface {
    uint32_t* pixels;
    int width;
    int height;
    int pitch;
    int scale = 1;
    uintptr_t owner = 0;  // the window the surface shows, for the text observer
};

// A context whose logical (0, 0) lies at `origin` on the surface and whose drawing
// is clipped to `clip` (surface coordinates in program pixels, right and bottom
// exclusive) and to the surface. A null surface makes a context that measures but draws nothing
// (the screen context of GetDC(nullptr)).
HDC CreateSurfaceDC(const Surface* surface, POINT origin, RECT clip);
void DestroySurfaceDC(HDC dc);

// Told of every line of text drawn on a surface: the box it takes in program
// pixels (clipped), on the surface of `owner`. Tests use it to know where the
// picture at a larger scale may differ from the enlarged 1x picture.
using TextObserver = void (*)(uintptr_t owner, RECT box);
void SetTextObserver(TextObserver observer);

// Colour conversions between COLORREF (0x00BBGGRR) and surface pixels.
inline uint32_t ToPixel(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}
inline COLORREF FromPixel(uint32_t p) {
    return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

}  // namespace gdi
