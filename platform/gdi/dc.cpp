// The table of device contexts, object selection and the per-context settings.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <unordered_map>

#include "platform/gdi/fonts.h"

namespace gdi {
namespace {

std::unordered_map<uintptr_t, DeviceContext>& Contexts() {
    static auto* contexts = new std::unordered_map<uintptr_t, DeviceContext>();
    return *contexts;
}

uintptr_t Key(HDC dc) {
    return reinterpret_cast<uintptr_t>(dc);
}

void NoteSelected(HGDIOBJ object) {
    if (Object* found = FindObject(object)) ++found->selections;
}

void NoteReleased(HGDIOBJ object) {
    if (Object* found = FindObject(object)) --found->selections;
}

HDC AddContext(DeviceContext context) {
    context.brush = StockBrush();
    context.pen = StockPen();
    context.font = StockFont();
    NoteSelected(context.brush);
    NoteSelected(context.pen);
    NoteSelected(context.font);
    if (context.memory) {
        context.bitmap = StockBitmap();
        NoteSelected(context.bitmap);
    }
    uintptr_t handle = NewHandle();
    Contexts().emplace(handle, context);
    return reinterpret_cast<HDC>(handle);
}

void RemoveContext(HDC dc) {
    auto found = Contexts().find(Key(dc));
    if (found == Contexts().end()) return;
    const DeviceContext& context = found->second;
    NoteReleased(context.brush);
    NoteReleased(context.pen);
    NoteReleased(context.font);
    NoteReleased(context.bitmap);
    Contexts().erase(found);
}

// Swaps the object of one kind in a context and keeps the selection counts.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ object) {
    HGDIOBJ previous = slot;
    NoteReleased(previous);
    slot = object;
    NoteSelected(object);
    return previous;
}

}  // namespace

DeviceContext* FindDC(HDC dc) {
    auto found = Contexts().find(Key(dc));
    return found == Contexts().end() ? nullptr : &found->second;
}

namespace {

// Sets one of a context's colours and hands back the one it had, or COLORREF(-1)
// for a handle that is no context.
COLORREF ReplaceColour(HDC dc, COLORREF DeviceContext::*setting, COLORREF colour) {
    DeviceContext* context = FindDC(dc);
    if (context == nullptr) return COLORREF(-1);
    COLORREF previous = context->*setting;
    context->*setting = colour & 0x00FFFFFF;
    return previous;
}

}  // namespace

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

RECT ToClippedPixels(const Canvas& canvas, const RECT& logical) {
    // In 64 bits, so that a rectangle near the ends of the coordinate range cannot wrap around.
    auto move = [](LONG value, LONG by, LONG low, LONG high) {
        return LONG(std::clamp<int64_t>(int64_t(value) + by, low, high));
    };
    const RECT& clip = canvas.clip;
    RECT moved{move(logical.left, canvas.origin.x, clip.left, clip.right),
               move(logical.top, canvas.origin.y, clip.top, clip.bottom),
               move(logical.right, canvas.origin.x, clip.left, clip.right),
               move(logical.bottom, canvas.origin.y, clip.top, clip.bottom)};
    if (IsEmpty(moved)) moved = RECT{0, 0, 0, 0};
    return moved;
}

bool CanvasOf(HDC dc, Canvas& canvas) {
    const DeviceContext* context = FindDC(dc);
    if (context == nullptr) return false;
    canvas = Canvas{};
    if (context->memory) {
        Object* bitmap = FindObject(context->bitmap, Object::Bitmap);
        if (bitmap == nullptr || bitmap->bitmap.pixels.empty()) return true;
        canvas.pixels = bitmap->bitmap.pixels.data();
        canvas.width = bitmap->bitmap.width;
        canvas.height = bitmap->bitmap.height;
        canvas.pitch = bitmap->bitmap.width;
        canvas.clip = RECT{0, 0, canvas.width, canvas.height};
        return true;
    }
    // The surface is read afresh at every call: the core may have resized it.
    const Surface* surface = context->surface;
    if (surface == nullptr || surface->pixels == nullptr) return true;
    canvas.pixels = surface->pixels;
    canvas.width = surface->width;
    canvas.height = surface->height;
    canvas.pitch = surface->pitch;
    canvas.scale = surface->scale;
    canvas.owner = surface->owner;
    canvas.origin = context->origin;
    canvas.clip = Intersect(context->clip, RECT{0, 0, surface->width / surface->scale, surface->height / surface->scale});
    return true;
}

void FillArea(const Canvas& canvas, RECT area, uint32_t pixel) {
    const int s = canvas.scale;
    for (int y = area.top * s; y < area.bottom * s; ++y) {
        uint32_t* row = canvas.pixels + size_t(y) * size_t(canvas.pitch);
        std::fill(row + area.left * s, row + area.right * s, pixel);
    }
}

HDC CreateSurfaceDC(const Surface* surface, POINT origin, RECT clip) {
    DeviceContext context;
    context.surface = surface;
    context.origin = origin;
    context.clip = clip;
    return AddContext(context);
}

void DestroySurfaceDC(HDC dc) {
    const DeviceContext* context = FindDC(dc);
    if (context != nullptr && !context->memory) RemoveContext(dc);
}

}  // namespace gdi

HDC CreateCompatibleDC(HDC /*dc*/) {
    gdi::DeviceContext context;
    context.memory = true;
    return gdi::AddContext(context);
}

// Only memory contexts are deleted here; the core releases the contexts of windows.
BOOL DeleteDC(HDC dc) {
    const gdi::DeviceContext* context = gdi::FindDC(dc);
    if (context == nullptr || !context->memory) return FALSE;
    gdi::RemoveContext(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (context == nullptr) return nullptr;
    if (gdi::IsSystemColourBrush(object)) return gdi::Swap(context->brush, object);
    gdi::Object* found = gdi::FindObject(object);
    if (found == nullptr) return nullptr;
    switch (found->kind) {
    case gdi::Object::Brush:
        return gdi::Swap(context->brush, object);
    case gdi::Object::Pen:
        return gdi::Swap(context->pen, object);
    case gdi::Object::Font:
        return gdi::Swap(context->font, object);
    case gdi::Object::Bitmap:
        // A bitmap is drawn on by one memory context at a time; the stock pixel is shared.
        if (!context->memory) return nullptr;
        if (object == context->bitmap) return object;
        if (found->selections > 0 && !found->stock) return nullptr;
        return gdi::Swap(context->bitmap, object);
    }
    return nullptr;
}

int SetBkMode(HDC dc, int mode) {
    gdi::DeviceContext* context = gdi::FindDC(dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = context->bkMode;
    context->bkMode = mode;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return gdi::ReplaceColour(dc, &gdi::DeviceContext::textColour, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return gdi::ReplaceColour(dc, &gdi::DeviceContext::bkColour, colour);
}

// Logical inches are fixed at 96 pixels whatever the display reports, so fonts
// come out the same size everywhere. The screen size is the desktop window's.
int GetDeviceCaps(HDC dc, int index) {
    if (gdi::FindDC(dc) == nullptr) return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return gdi::kLogicalDpi;
    case HORZRES:
    case VERTRES: {
        RECT screen{0, 0, 0, 0};
        if (!GetWindowRect(GetDesktopWindow(), &screen)) return 0;
        return index == HORZRES ? screen.right - screen.left : screen.bottom - screen.top;
    }
    default:
        return 0;
    }
}
