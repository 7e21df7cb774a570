// A picture of the resource table as plain ARGB pixels, and the drawing the
// contact sheet needs on such pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, row after row

    Picture() = default;
    Picture(int w, int h, uint32_t fill) : width(w), height(h), argb(size_t(w) * size_t(h), fill) {}
    uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    void set(int x, int y, uint32_t pixel) {
        if (x >= 0 && y >= 0 && x < width && y < height) argb[size_t(y) * size_t(width) + size_t(x)] = pixel;
    }
};

// Decodes an XPM array; false when it is not one.
bool DecodeXpm(const char* const* xpm, Picture& picture);
bool SavePng(const Picture& picture, const std::string& path);

// Copies `source` onto `target` at (x, y), each pixel as a scale x scale block.
// Transparent pixels show a checkerboard, so that they are told from white.
void Paste(Picture& target, const Picture& source, int x, int y, int scale);
// Each pixel as a factor x factor block, transparency kept: the pixel-art icon
// at a larger size without blur.
Picture Enlarged(const Picture& source, int factor);
void FillRectangle(Picture& target, int x, int y, int width, int height, uint32_t pixel);
