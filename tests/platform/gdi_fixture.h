// A pixel surface with a device context on it, for the drawing tests: drawing
// needs no window, only the surface seam the window core uses.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/platform.h"
#include "pixel_scan.h"

namespace gdi_test {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

struct PixelCanvas {
    std::vector<uint32_t> pixels;
    gdi::Surface surface;
    HDC dc;

    PixelCanvas(int width, int height, COLORREF ground, POINT origin, RECT clip)
        : pixels(size_t(width) * size_t(height), gdi::ToPixel(ground)),
          surface{pixels.data(), width, height, width},
          dc(gdi::CreateSurfaceDC(&surface, origin, clip)) {}
    PixelCanvas(int width, int height, COLORREF ground = RGB(1, 2, 3))
        : PixelCanvas(width, height, ground, POINT{0, 0}, RECT{0, 0, width, height}) {}
    ~PixelCanvas() { gdi::DestroySurfaceDC(dc); }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // What the surface holds at a pixel (surface coordinates, not logical ones).
    COLORREF At(int x, int y) const { return gdi::FromPixel(pixels[size_t(y) * size_t(surface.pitch) + size_t(x)]); }

    // The smallest rectangle holding every pixel that is no longer `ground`; empty when none changed.
    RECT Changed(COLORREF ground) const {
        return pixel_scan::InkBox(Whole(), ground, [this](int x, int y) { return At(x, y); });
    }

    int CountOf(COLORREF colour) const {
        return pixel_scan::Count(Whole(), colour, [this](int x, int y) { return At(x, y); });
    }

    RECT Whole() const { return RECT{0, 0, surface.width, surface.height}; }
};

}  // namespace gdi_test
