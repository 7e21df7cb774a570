// What the desktop has below the glyph and picture tables: font files found by
// fontconfig and drawn with SDL_ttf, and XPM pictures decoded by SDL_image. The
// tables are made from these (by the generator, at build time); at run time the
// desktop falls back on them for a face, size or style the tables do not hold.
// The browser build links system_fonts_none.cpp instead, which has nothing.
#pragma once

#include <string>

#include "platform/gdi/argb.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/typeface.h"

namespace gdi {

struct SystemFontFile {
    std::string file;  // empty when nothing was found
    int index = 0;
    std::string family;
    bool boldFile = false;  // the file is a bold face (no emboldening needed)
};

// The file fontconfig picks for a family name, weight and slant.
SystemFontFile FindSystemFont(const std::string& family, bool bold, bool italic);

// The face's file at face.emPixels, with its style (synthetic bold, italic,
// underline, strike-out), shared by every caller and kept open. nullptr when
// the file cannot be opened or there are no system fonts.
Typeface* OpenSystemTypeface(const FontFace& face);

// How many times OpenSystemTypeface was asked, in the life of the program: text
// drawn from the tables alone leaves it unchanged.
int SystemTypefaceRequests();

// Decodes a well-formed XPM array; alpha 0 where it says "None".
bool DecodeSystemXpm(const char* const* xpm, ArgbImage& image);

}  // namespace gdi
