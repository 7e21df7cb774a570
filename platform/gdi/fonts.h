// Fonts: from a face name, a height and a weight to a font file and a pixel
// size, and from there to an open SDL_ttf font and its metrics.
#pragma once

#include <SDL2/SDL_ttf.h>

#include "platform/gdi/objects.h"

namespace gdi {

// The screen's pixels per logical inch, fixed whatever the display reports, so
// that point sizes give the same pixels everywhere.
constexpr int kLogicalDpi = 96;

// height < 0: the em in pixels is -height; height > 0: the cell height (ascent
// plus descent) is at most height; 0: the size of the default font.
FontFace ResolveFontFace(int height, int weight, bool italic, bool underline, bool strikeOut, const char* face);

// The open font for a face, shared by every font object of the same file, size
// and style. nullptr when the file cannot be opened.
TTF_Font* OpenFace(const FontFace& face);

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;  // the rounded average width of the 52 letters: the dialog base unit
    int maxCharWidth = 0;
    int weight = 0;
};
FontMetrics MetricsOf(const FontFace& face);

// The font of a handle, or the default font for anything that is not a font.
const FontFace& FaceOf(HFONT font);

}  // namespace gdi
