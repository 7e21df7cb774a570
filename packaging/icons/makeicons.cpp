// makeicons OUTPUT_DIR
//   writes the desktop's icons of the game into OUTPUT_DIR:
//     pixelsifter-16.png            the windows' 16 x 16 small icon
//     pixelsifter-32.png            the 32 x 32 program icon
//     pixelsifter-48.png            the program icon's picture drawn anew at 48 x 48
//     pixelsifter-64.png, -128, -256  the 32 x 32 icon, each pixel a 2, 4 or 8 pixel square
//     pixelsifter.svg               the 32 x 32 icon as squares, sharp at any size
// Made from the program's own XPMs at every build, so the desktop never shows a
// picture the windows do not. Pixel art is only enlarged by whole factors: a
// 48 from the 32 would need one and a half pixels per pixel, hence its own XPM.
#include <cstdio>
#include <map>
#include <string>

#include "tools/contactsheet/picture.h"

#include "packaging/icons/programicon48.xpm"
#include "resources/art/programicon.xpm"
#include "resources/art/smallicon.xpm"

namespace {

std::string hexcolour(uint32_t argb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(argb & 0xFFFFFFu));
    return text;
}

// The colour most pixels have, painted once as the ground under the others.
uint32_t groundcolour(const Picture& picture) {
    std::map<uint32_t, int> counts;
    for (uint32_t pixel : picture.argb) counts[pixel]++;
    uint32_t ground = 0;
    int most = -1;
    for (const auto& [pixel, count] : counts) {
        if (count > most) {
            ground = pixel;
            most = count;
        }
    }
    return ground;
}

// Every run of like pixels in a row becomes one rectangle; transparent pixels
// stay unpainted. crispEdges keeps the squares' edges sharp at every size.
std::string svgof(const Picture& picture) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(picture.width) +
           "\" height=\"" + std::to_string(picture.height) + "\" viewBox=\"0 0 " +
           std::to_string(picture.width) + " " + std::to_string(picture.height) +
           "\" shape-rendering=\"crispEdges\">\n";
    uint32_t ground = groundcolour(picture);
    bool opaqueground = (ground >> 24) == 0xFF;
    if (opaqueground) {
        svg += "<rect width=\"" + std::to_string(picture.width) + "\" height=\"" +
               std::to_string(picture.height) + "\" fill=\"" + hexcolour(ground) + "\"/>\n";
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width;) {
            uint32_t pixel = picture.at(x, y);
            int end = x + 1;
            while (end < picture.width && picture.at(end, y) == pixel) ++end;
            bool alpha = (pixel >> 24) != 0xFF;
            if (!(opaqueground && pixel == ground) && (pixel >> 24) != 0) {
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(end - x) + "\" height=\"1\" fill=\"" + hexcolour(pixel) + "\"";
                if (alpha) svg += " fill-opacity=\"" + std::to_string((pixel >> 24) / 255.0) + "\"";
                svg += "/>\n";
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg;
}

bool writetext(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeicons OUTPUT_DIR\n");
        return 2;
    }
    const std::string directory = argv[1];
    Picture small, program, program48;
    if (!DecodeXpm(smallicon, small) || !DecodeXpm(programicon, program) ||
        !DecodeXpm(programicon48, program48)) {
        std::fprintf(stderr, "makeicons: an icon's XPM cannot be decoded\n");
        return 1;
    }
    const struct {
        int size;
        Picture picture;
    } pngs[] = {
        {16, small},
        {32, program},
        {48, program48},
        {64, Enlarged(program, 2)},
        {128, Enlarged(program, 4)},
        {256, Enlarged(program, 8)},
    };
    for (const auto& png : pngs) {
        std::string path = directory + "/pixelsifter-" + std::to_string(png.size) + ".png";
        if (png.picture.width != png.size || png.picture.height != png.size) {
            std::fprintf(stderr, "makeicons: %s would be %d x %d\n", path.c_str(), png.picture.width,
                         png.picture.height);
            return 1;
        }
        if (!SavePng(png.picture, path)) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::string svg = directory + "/pixelsifter.svg";
    if (!writetext(svg, svgof(program))) {
        std::fprintf(stderr, "makeicons: cannot write %s\n", svg.c_str());
        return 1;
    }
    return 0;
}
