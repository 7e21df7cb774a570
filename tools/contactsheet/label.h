// Tiny labels for the contact sheet: digits and a few capitals in a 3 x 5 pixel
// font, so the sheet needs no font files.
#pragma once

#include <string>

#include "tools/contactsheet/picture.h"

// Draws `text` with its top-left corner at (x, y), every font pixel a
// scale x scale block. Characters the font lacks are left as gaps.
void DrawLabel(Picture& target, const std::string& text, int x, int y, int scale, uint32_t pixel);
int LabelWidth(const std::string& text, int scale);
constexpr int kLabelHeight = 5;
