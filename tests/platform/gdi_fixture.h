// A pixel surface with a device context on it, for the drawing tests: drawing
// needs no window, only the surface seam the window core uses.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/platform.h"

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
        RECT box{surface.width, surface.height, 0, 0};
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                if (At(x, y) == ground) continue;
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
        }
        if (box.left >= box.right) box = RECT{0, 0, 0, 0};
        return box;
    }

    int CountOf(COLORREF colour) const {
        int count = 0;
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) count += At(x, y) == colour;
        }
        return count;
    }
};

}  // namespace gdi_test
