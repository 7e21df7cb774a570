/*
 * Draws short text into a Picture with a built-in 3 x 5 bitmap font, so labels need no font files.
 * DrawLabel looks up each character in the glyph table and, for every '#' cell, fills a scale x
 * scale block through FillRectangle. Each character, found or not, moves the pen four font pixels
 * right. LabelWidth gives the width that same layout covers, without the gap after the last
 * character.
 */
#include "tools/contactsheet/label.h"

namespace {

// Each of the five rows is three characters wide, top to bottom, with '#' a lit pixel and '.' left
// untouched.
struct Glyph {
    char character;
    const char* rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
};

// Linear search of the table. Lowercase letters and any character not listed give nullptr.
const Glyph* find(char character) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == character) return &glyph;
    }
    return nullptr;
}

constexpr int kAdvance = 4;  // three pixels and a gap

}  // namespace

void DrawLabel(Picture& target, const std::string& text, int x, int y, int scale, uint32_t pixel) {
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = find(text[i]);
        if (glyph == nullptr) continue;
        // The position comes from the character's index, so skipped characters still take their
        // space: with x 10, scale 2, the third character starts at 10 + 2 * 4 * 2 = 26.
        int left = x + int(i) * kAdvance * scale;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (glyph->rows[row][column] == '#') {
                    FillRectangle(target, left + column * scale, y + row * scale, scale, scale, pixel);
                }
            }
        }
    }
}

int LabelWidth(const std::string& text, int scale) {
    // The last character's trailing gap is dropped: "12" at scale 3 is (2 * 4 - 1) * 3 = 21
    // pixels.
    return text.empty() ? 0 : (int(text.size()) * kAdvance - 1) * scale;
}
