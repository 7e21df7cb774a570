// SDL surfaces turned into ArgbImage pixels (desktop only).
#pragma once

#include <SDL2/SDL.h>

#include "platform/gdi/argb.h"

namespace gdi {

// Converts `surface` into `image` and frees the surface whether or not that
// works. False for no surface or a failed conversion.
bool TakeArgb(SDL_Surface* surface, ArgbImage& image);

}  // namespace gdi
