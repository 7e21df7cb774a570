// Scans over an area of pixels, shared by the fixtures that read them from a
// bare surface and from a window. `at(x, y)` reads one pixel as a COLORREF.
#pragma once

#include "platform/platform.h"

namespace pixel_scan {

// The smallest rectangle within `area` holding every pixel that is not `ground`;
// empty when there is none.
template <typename PixelAt>
RECT InkBox(RECT area, COLORREF ground, PixelAt at) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (at(x, y) == ground) continue;
            if (x < box.left) box.left = x;
            if (y < box.top) box.top = y;
            if (x + 1 > box.right) box.right = x + 1;
            if (y + 1 > box.bottom) box.bottom = y + 1;
        }
    }
    if (box.left >= box.right) box = RECT{0, 0, 0, 0};
    return box;
}

// How many pixels of `area` show `colour`.
template <typename PixelAt>
int Count(RECT area, COLORREF colour, PixelAt at) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) count += at(x, y) == colour;
    }
    return count;
}

}  // namespace pixel_scan
