// Picture tables: the program's XPM pictures decoded at build time by the
// generator (with SDL_image, as the desktop decoded them), so that no build
// needs an XPM decoder at run time. A picture is found by the content of its
// XPM lines, whichever array holds them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/argb.h"

namespace gdi {

// Adds the pictures of a table (a file the generator wrote; the bytes are
// copied). False, and nothing added, for bytes that are not a whole table.
bool AddPictureTable(const uint8_t* bytes, size_t size);

// The decoded pixels of an XPM array with `lines` lines (header, colours and
// rows), when a table holds them.
bool FindTablePicture(const char* const* xpm, int lines, ArgbImage& picture);

}  // namespace gdi
