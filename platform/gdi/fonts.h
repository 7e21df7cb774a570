// Fonts: from a face name, a height and a weight to a resolved face and its em
// in pixels, and from there to the typeface text is drawn with and its metrics.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/gdi/typeface.h"

namespace gdi {

// The screen's pixels per logical inch, fixed whatever the display reports, so
// that point sizes give the same pixels everywhere.
constexpr int kLogicalDpi = 96;

// height < 0: the em in pixels is -height; height > 0: the cell height (ascent
// plus descent) is at most height; 0: the size of the default font.
FontFace ResolveFontFace(int height, int weight, bool italic, bool underline, bool strikeOut, const char* face);

// The typeface of a face at face.emPixels: from the glyph tables when they hold
// it, otherwise from the font file. Shared and kept; nullptr when there is none.
Typeface* OpenTypeface(const FontFace& face);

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
