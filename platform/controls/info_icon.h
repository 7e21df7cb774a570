// The information sign of message boxes: a blue "i" on a white disc.
#pragma once

#include "platform/platform.h"

namespace controls {

constexpr int kInfoIconSize = 32;

// Draws the sign with its top-left corner at (x, y); the corners of its square
// are left as they were.
void DrawInfoIcon(HDC dc, int x, int y);

}  // namespace controls
