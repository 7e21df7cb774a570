// The object table, brushes, pens, system colours and the calls that work on any
// kind of object.
#include "platform/gdi/objects.h"

#include <cstring>
#include <unordered_map>

#include "platform/gdi/fonts.h"

namespace gdi {
namespace {

constexpr uintptr_t kFirstHandle = 0x10000;

// Built on first use and never destroyed: objects may be used from static
// initialisation until the very end of the process.
std::unordered_map<uintptr_t, Object>& Table() {
    static auto* table = new std::unordered_map<uintptr_t, Object>();
    return *table;
}

uintptr_t Key(HGDIOBJ handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

HGDIOBJ AddStock(Object object) {
    object.stock = true;
    return AddObject(std::move(object));
}

// The classic grey desktop scheme.
struct SystemColour {
    int index;
    COLORREF colour;
};
constexpr SystemColour kSystemColours[] = {
    {0, RGB(212, 208, 200)},   // scroll bar
    {1, RGB(58, 110, 165)},    // desktop
    {2, RGB(10, 36, 106)},     // active caption
    {3, RGB(128, 128, 128)},   // inactive caption
    {4, RGB(212, 208, 200)},   // menu
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {6, RGB(0, 0, 0)},         // window frame
    {7, RGB(0, 0, 0)},         // menu text
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {9, RGB(255, 255, 255)},   // caption text
    {10, RGB(212, 208, 200)},  // active border
    {11, RGB(212, 208, 200)},  // inactive border
    {12, RGB(128, 128, 128)},  // application workspace
    {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(212, 208, 200)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {19, RGB(212, 208, 200)},  // inactive caption text
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
    {22, RGB(212, 208, 200)},  // 3-D light
    {23, RGB(0, 0, 0)},        // tooltip text
    {24, RGB(255, 255, 225)},  // tooltip background
};
constexpr int kSystemColourCount = sizeof(kSystemColours) / sizeof(kSystemColours[0]);

constexpr bool IndexedByPosition() {
    for (int i = 0; i < kSystemColourCount; ++i) {
        if (kSystemColours[i].index != i) return false;
    }
    return true;
}
static_assert(IndexedByPosition(), "the system colour table is looked up by position");

bool SystemColourOf(int index, COLORREF& colour) {
    if (index < 0 || index >= kSystemColourCount) return false;
    colour = kSystemColours[index].colour;
    return true;
}

}  // namespace

uintptr_t NewHandle() {
    static uintptr_t next = kFirstHandle;
    return next++;
}

HGDIOBJ AddObject(Object object) {
    uintptr_t handle = NewHandle();
    Table().emplace(handle, std::move(object));
    return reinterpret_cast<HGDIOBJ>(handle);
}

Object* FindObject(HGDIOBJ handle) {
    auto found = Table().find(Key(handle));
    return found == Table().end() ? nullptr : &found->second;
}

Object* FindObject(HGDIOBJ handle, Object::Kind kind) {
    Object* object = FindObject(handle);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

bool IsSystemColourBrush(HGDIOBJ handle) {
    uintptr_t value = Key(handle);
    return value >= 1 && value <= uintptr_t(kSystemColourCount);
}

bool BrushColour(HBRUSH brush, COLORREF& colour) {
    if (IsSystemColourBrush(brush)) return SystemColourOf(int(Key(brush)) - 1, colour);
    const Object* object = FindObject(brush, Object::Brush);
    if (object == nullptr) return false;
    colour = object->colour;
    return true;
}

HBRUSH StockBrush() {
    static const HBRUSH brush = [] {
        Object white{Object::Brush};
        white.colour = RGB(255, 255, 255);
        return AddStock(white);
    }();
    return brush;
}

HPEN StockPen() {
    static const HPEN pen = [] {
        Object black{Object::Pen};
        black.colour = RGB(0, 0, 0);
        return AddStock(black);
    }();
    return pen;
}

HFONT StockFont() {
    static const HFONT font = [] {
        Object dialogFont{Object::Font};
        dialogFont.font = ResolveFontFace(0, FW_NORMAL, false, false, false, "MS Sans Serif");
        return AddStock(std::move(dialogFont));
    }();
    return font;
}

// A memory context starts with a one-pixel bitmap, as it has nothing else to draw on.
HBITMAP StockBitmap() {
    static const HBITMAP bitmap = [] {
        Object pixel{Object::Bitmap};
        pixel.bitmap.width = 1;
        pixel.bitmap.height = 1;
        pixel.bitmap.pixels.assign(1, 0);
        return AddStock(std::move(pixel));
    }();
    return bitmap;
}

}  // namespace gdi

COLORREF GetSysColor(int index) {
    COLORREF colour = 0;
    gdi::SystemColourOf(index, colour);
    return colour;
}

HBRUSH GetSysColorBrush(int index) {
    COLORREF unused;
    if (!gdi::SystemColourOf(index, unused)) return nullptr;
    return reinterpret_cast<HBRUSH>(uintptr_t(index + 1));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    gdi::Object brush{gdi::Object::Brush};
    brush.colour = colour & 0x00FFFFFF;
    return gdi::AddObject(brush);
}

// Every pen draws one pixel wide: the program asks for nothing wider.
HPEN CreatePen(int /*style*/, int /*width*/, COLORREF colour) {
    gdi::Object pen{gdi::Object::Pen};
    pen.colour = colour & 0x00FFFFFF;
    return gdi::AddObject(pen);
}

// Stock objects are not deleted, as deleting them is harmless by contract. An
// object still selected into a context is kept and the call fails: the context
// would otherwise draw with a freed object.
BOOL DeleteObject(HGDIOBJ object) {
    if (gdi::IsSystemColourBrush(object)) return TRUE;
    gdi::Object* found = gdi::FindObject(object);
    if (found == nullptr) return FALSE;
    if (found->stock) return TRUE;
    if (found->selections > 0) return FALSE;
    gdi::Table().erase(gdi::Key(object));
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    const gdi::Object* bitmap = gdi::FindObject(object, gdi::Object::Bitmap);
    if (bitmap == nullptr) return 0;
    if (buffer == nullptr) return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP))) return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap->bitmap.width;
    info.bmHeight = bitmap->bitmap.height;
    info.bmWidthBytes = bitmap->bitmap.width * 4;
    info.bmPlanes = 1;
    info.bmBitsPixel = 32;
    info.bmBits = nullptr;
    std::memcpy(buffer, &info, sizeof(info));
    return int(sizeof(info));
}
