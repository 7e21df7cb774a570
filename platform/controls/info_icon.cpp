/*
 * Draws the message-box information sign pixel by pixel from a 32-row text picture. Each character
 * of kArt names a colour through ColourOf, and a character it does not know, such as '.', leaves
 * that pixel untouched. DrawInfoIcon walks every row and column and sets one pixel for each known
 * code, offset from the given corner, so no state is kept between calls.
 */
#include "platform/controls/info_icon.h"

namespace controls {

namespace {

// k outline, w disc, b the letter, g the shadow the disc casts; '.' is not drawn.
const char* const kArt[kInfoIconSize] = {
    "................................",
    "...........kkkkkkkk.............",
    ".........kkkwwwwwwkkk...........",
    ".......kkwwwwwwwwwwwwkk.........",
    "......kkwwwwwwwwwwwwwwkk........",
    ".....kwwwwwwwwwwwwwwwwwwk.......",
    "....kwwwwwwwwbbbbwwwwwwwwk......",
    "...kkwwwwwwwwbbbbwwwwwwwwkk.....",
    "...kwwwwwwwwwbbbbwwwwwwwwwkg....",
    "..kwwwwwwwwwwbbbbwwwwwwwwwwkg...",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwkg...",
    ".kkwwwwwwwwwwwwwwwwwwwwwwwwkkg..",
    ".kwwwwwwwwwbbbbbbwwwwwwwwwwwkg..",
    ".kwwwwwwwwwbbbbbbwwwwwwwwwwwkgg.",
    ".kwwwwwwwwwwbbbbbwwwwwwwwwwwkgg.",
    ".kwwwwwwwwwwbbbbbwwwwwwwwwwwkgg.",
    ".kwwwwwwwwwwbbbbbwwwwwwwwwwwkgg.",
    ".kwwwwwwwwwwbbbbbwwwwwwwwwwwkgg.",
    ".kkwwwwwwwwwbbbbbwwwwwwwwwwkkgg.",
    "..kwwwwwwwwwbbbbbwwwwwwwwwwkggg.",
    "..kwwwwwwwwwbbbbbwwwwwwwwwwkggg.",
    "...kwwwwwwwbbbbbbbbwwwwwwwkggg..",
    "...kkwwwwwwbbbbbbbbwwwwwwkkggg..",
    "....kwwwwwwwwwwwwwwwwwwwwkggg...",
    ".....kwwwwwwwwwwwwwwwwwwkgggg...",
    "......kkwwwwwwwwwwwwwwkkgggg....",
    ".......kkwwwwwwwwwwwwkkgggg.....",
    "........gkkkwwwwwwkkkggggg......",
    ".........ggkkkkkkkkgggggg.......",
    "...........gggggggggggg.........",
    ".............gggggggg...........",
    "................................",
};

// Maps a picture code to its colour. It returns false for any other character, which DrawInfoIcon
// treats as see-through, so the square's corners keep whatever the DC already held.
bool ColourOf(char code, COLORREF& colour) {
    switch (code) {
    case 'k': colour = RGB(0, 0, 0); return true;
    case 'w': colour = RGB(255, 255, 255); return true;
    case 'b': colour = RGB(0, 0, 255); return true;
    case 'g': colour = RGB(128, 128, 128); return true;
    default: return false;
    }
}

}  // namespace

void DrawInfoIcon(HDC dc, int x, int y) {
    for (int row = 0; row < kInfoIconSize; ++row) {
        for (int column = 0; column < kInfoIconSize; ++column) {
            COLORREF colour;
            // Each pixel is set with its own SetPixel call, up to 32 * 32 = 1024 calls per sign.
            // Every kArt row must be at least kInfoIconSize characters long, because column runs
            // up to kInfoIconSize - 1.
            if (ColourOf(kArt[row][column], colour)) SetPixel(dc, x + column, y + row, colour);
        }
    }
}

}  // namespace controls
