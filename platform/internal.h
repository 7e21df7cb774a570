// What the parts of the window layer share among themselves. Not for the program.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// A module instance names the resource table of the program that started the
// layer: the handle is the table's address.
inline const ResourceTable* ResourcesOf(HINSTANCE instance) {
    return reinterpret_cast<const ResourceTable*>(instance);
}
inline HINSTANCE InstanceOf(const ResourceTable* table) {
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceTable*>(table));
}

// The data of a resource of the given kind and name (an integer resource or a
// text name, compared exactly), or nullptr.
const void* FindResourceData(HINSTANCE instance, ResourceEntry::Kind kind, LPCSTR name);

// The desktop's clipboard, or with `primary` the text last selected, in the
// program's code page. `complete` turns false when the text held a character
// the code page lacks (left out of the result).
std::string ClipboardText(bool primary, bool* complete);
void SetClipboardText(const std::string& codepage, bool primary);

}  // namespace platform

// ---------------------------------------------------------------------------
// Drawing (platform/gdi)
// ---------------------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace platform {

// The pixels of an icon loaded with LoadIconA, for the window icon: 0xAARRGGBB,
// row after row, alpha 0 where the picture is transparent. False for anything
// that is not a loaded icon.
bool IconPixels(HICON icon, std::vector<uint32_t>& argb, int& width, int& height);

// The dialog base units of a font, in pixels: one horizontal unit is a quarter of
// x, one vertical unit an eighth of y. They are the font's tmAveCharWidth and
// tmHeight from GetTextMetricsA (tmAveCharWidth is the rounded average width of
// the 52 letters, as dialog managers have always measured it), so either way
// gives the same: an 8-point "MS Sans Serif" font gives 6 x 13, which makes a
// dialog of 200 x 80 units 300 x 130 pixels; 10 point gives 8 x 15.
// Any handle that is not a font gives the units of the default font.
void DialogBaseUnits(HFONT font, int& x, int& y);

}  // namespace platform

// A bitmap to draw on off screen (select it into a memory context), black at
// first; nullptr for sizes below 1 or above 4096.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
