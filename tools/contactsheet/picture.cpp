/*
 * Moves pixels between Picture buffers and SDL surfaces, and draws pictures into one another.
 * DecodeXpm checks an XPM header, has SDL_image decode the array, converts it to ARGB8888 and
 * copies it row by row into the Picture. SavePng wraps the picture's own buffer in a surface and
 * writes it as PNG. Paste, FillRectangle and Enlarged all work through Picture's at and set.
 */
#include "tools/contactsheet/picture.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>

// The decoder trusts the array's header; refuse one that is plainly not a picture.
static bool saneheader(const char* const* xpm) {
    if (xpm == nullptr || xpm[0] == nullptr) return false;
    int width = 0, height = 0, colours = 0, characters = 0;
    // The first string must hold four numbers: width, height, colour count and characters per
    // pixel.
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &characters) != 4) return false;
    return width >= 1 && height >= 1 && width <= 4096 && height <= 4096 && colours >= 1 && characters >= 1 &&
           characters <= 4;
}

bool DecodeXpm(const char* const* xpm, Picture& picture) {
    if (!saneheader(xpm)) return false;
    SDL_Surface* decoded = IMG_ReadXPMFromArray(const_cast<char**>(xpm));
    if (decoded == nullptr) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (argb == nullptr) return false;
    picture = Picture(argb->w, argb->h, 0);
    for (int y = 0; y < argb->h; ++y) {
        // SDL rows are pitch bytes apart, which can exceed width * 4. Picture rows are packed,
        // width pixels each.
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch);
        std::memcpy(&picture.argb[size_t(y) * size_t(argb->w)], row, size_t(argb->w) * sizeof(uint32_t));
    }
    SDL_FreeSurface(argb);
    return true;
}

bool SavePng(const Picture& picture, const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture.argb.data()), picture.width, picture.height, 32,
        picture.width * int(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// Alternating 4 x 4 squares of light grey and white, which mark transparent pixels on the sheet.
static uint32_t checker(int x, int y) {
    return ((x / 4 + y / 4) % 2 == 0) ? 0xFFC0C0C0u : 0xFFFFFFFFu;
}

void Paste(Picture& target, const Picture& source, int x, int y, int scale) {
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            uint32_t pixel = source.at(sx, sy);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    int tx = x + sx * scale + dx;
                    int ty = y + sy * scale + dy;
                    // Only fully transparent pixels (alpha byte 0) show the checker. Partly
                    // transparent ones are copied as they are.
                    target.set(tx, ty, (pixel >> 24) == 0 ? checker(tx, ty) : pixel);
                }
            }
        }
    }
}

void FillRectangle(Picture& target, int x, int y, int width, int height, uint32_t pixel) {
    for (int ty = y; ty < y + height; ++ty) {
        for (int tx = x; tx < x + width; ++tx) target.set(tx, ty, pixel);
    }
}

Picture Enlarged(const Picture& source, int factor) {
    Picture large(source.width * factor, source.height * factor, 0);
    for (int y = 0; y < large.height; y++)
        for (int x = 0; x < large.width; x++) large.set(x, y, source.at(x / factor, y / factor));
    return large;
}
