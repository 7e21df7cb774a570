// SDL surfaces turned into pixels as the drawing code keeps them: 0xAARRGGBB,
// row after row, with no padding between rows.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace gdi {

struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// Converts `surface` into `image` and frees the surface whether or not that
// works. False for no surface or a failed conversion.
bool TakeArgb(SDL_Surface* surface, ArgbImage& image);

}  // namespace gdi
