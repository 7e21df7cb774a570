// The drawing objects behind HGDIOBJ: brushes, pens, fonts and bitmaps, kept in
// one table of plain data. The table is built on first use, so a program may
// create its brushes during static initialisation, before any backend runs, and
// the objects outlive every start and stop of a backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gdi {

// A font as resolved at creation: which file to render with and at what size.
struct FontFace {
    std::string file;    // empty when no usable font file was found: text then measures but draws nothing
    int faceIndex = 0;
    std::string family;  // the family of that file, e.g. "Liberation Sans"
    int emPixels = 11;
    bool bold = false;           // asked for (weight of 600 and above)
    bool syntheticBold = false;  // asked for bold but the file has none: embolden when rendering
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Pixels are 0x00RRGGBB, row after row, width pixels a row.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct Object {
    enum Kind { Brush, Pen, Font, Bitmap };
    explicit Object(Kind k) : kind(k) {}

    Kind kind;
    COLORREF colour = 0;  // brushes and pens
    FontFace font;
    gdi::Bitmap bitmap;
    bool stock = false;   // shared, never deleted
    int selections = 0;   // how many device contexts have it selected
};

// Handles of every kind the drawing code hands out (objects, device contexts,
// icons, cursors) come from one counter, never reused, and lie far above the
// small values that stand for system colour brushes.
uintptr_t NewHandle();

HGDIOBJ AddObject(Object object);
Object* FindObject(HGDIOBJ handle);  // nullptr for unknown, deleted and system colour brushes
Object* FindObject(HGDIOBJ handle, Object::Kind kind);

// The system colour brushes are the values COLOR_* + 1 themselves, so a class
// background given as COLOR_BTNFACE + 1 and the brush GetSysColorBrush hands out
// are one and the same.
bool IsSystemColourBrush(HGDIOBJ handle);

// The colour a brush paints with, whether a created brush or a system colour.
bool BrushColour(HBRUSH brush, COLORREF& colour);

// What a fresh device context has selected.
HBRUSH StockBrush();
HPEN StockPen();
HFONT StockFont();
HBITMAP StockBitmap();

}  // namespace gdi
