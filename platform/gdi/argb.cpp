/*
 * Converts an SDL surface to the packed ArgbImage layout, copying it row by row so that any
 * padding in the surface's pitch is dropped.
 */
#include "platform/gdi/sdl_argb.h"

#include <cstring>

namespace gdi {

bool TakeArgb(SDL_Surface* surface, ArgbImage& image) {
    if (surface == nullptr) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Takes ownership of the input: it is freed whether or not the conversion succeeds, so the
    // caller must not use or free it afterwards.
    SDL_FreeSurface(surface);
    if (argb == nullptr) return false;
    image.width = argb->w;
    image.height = argb->h;
    image.argb.resize(size_t(argb->w) * size_t(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::memcpy(&image.argb[size_t(y) * size_t(argb->w)], row, size_t(argb->w) * sizeof(uint32_t));
    }
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace gdi
