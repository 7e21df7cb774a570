// Pictures as the drawing code keeps them: 0xAARRGGBB, row after row, with no
// padding between rows.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

}  // namespace gdi
