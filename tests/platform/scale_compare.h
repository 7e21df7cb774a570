// Pictures of a window at two scales, and what makes the larger one right: the
// smaller enlarged by pixel replication outside the boxes where text stands, and
// inside each box with text something sharper than the enlarged text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace scaletest {

struct Shot {
    headless::Picture picture;
    std::vector<RECT> boxes;  // program pixels of the surface
};

// The window repainted whole, frame and children, and its pixels taken with
// the boxes of the text that repaint drew.
inline Shot shoot(HWND top) {
    headless::ClearTextBoxes();
    InvalidateRect(top, nullptr, TRUE);
    DrawMenuBar(top);
    UpdateWindow(top);
    Shot shot;
    shot.picture = headless::DevicePicture(top);
    shot.boxes = headless::TextBoxes(top);
    return shot;
}

inline uint32_t at(const headless::Picture& p, int x, int y) { return p.pixels[size_t(y) * p.width + x]; }

inline bool inside(const std::vector<RECT>& boxes, int x, int y) {
    for (const RECT& b : boxes) {
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    }
    return false;
}

// Outside text boxes: the 1x picture replicated. Inside each box with ink:
// something else than the replicated 1x text.
inline ::testing::AssertionResult enlarged(const Shot& one, const Shot& big, int s) {
    if (one.picture.width == 0) return ::testing::AssertionFailure() << "no 1x picture";
    if (big.picture.width != one.picture.width * s || big.picture.height != one.picture.height * s) {
        return ::testing::AssertionFailure() << "the picture is " << big.picture.width << " x " << big.picture.height
                                             << ", not " << s << " times " << one.picture.width << " x "
                                             << one.picture.height;
    }
    if (big.boxes.empty()) return ::testing::AssertionFailure() << "no text was drawn";
    int differing = 0;
    std::string first;
    for (int y = 0; y < big.picture.height; ++y) {
        for (int x = 0; x < big.picture.width; ++x) {
            if (inside(big.boxes, x / s, y / s)) continue;
            if (at(big.picture, x, y) != at(one.picture, x / s, y / s)) {
                if (differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    if (differing > 0) {
        return ::testing::AssertionFailure() << differing << " device pixels outside text differ from the enlarged "
                                             << "1x picture, the first at " << first;
    }
    int inked = 0;
    for (const RECT& b : big.boxes) {
        bool ink = false, sharper = false;
        for (int y = b.top; y < b.bottom && !sharper; ++y) {
            for (int x = b.left; x < b.right && !sharper; ++x) {
                if (at(one.picture, x, y) != at(one.picture, b.left, b.top)) ink = true;
                for (int d = 0; d < s * s; ++d) {
                    if (at(big.picture, x * s + d % s, y * s + d / s) != at(one.picture, x, y)) sharper = true;
                }
            }
        }
        if (!ink) continue;
        ++inked;
        if (!sharper) {
            return ::testing::AssertionFailure() << "the text in the box (" << b.left << ", " << b.top << ", "
                                                 << b.right << ", " << b.bottom << ") is the enlarged 1x text";
        }
    }
    if (inked == 0) return ::testing::AssertionFailure() << "no text box shows any text";
    return ::testing::AssertionSuccess();
}

}  // namespace scaletest
