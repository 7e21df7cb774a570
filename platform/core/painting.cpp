// Invalidation, the paint pass and the device contexts of windows.
//
// A window's update area is kept as one bounding rectangle in client
// coordinates. Invalidating a window invalidates the covered parts of its
// descendants too, and paints go to parents before children, so a child
// without a background brush shows what its parent painted under it.
#include <algorithm>
#include <unordered_map>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/gdi/surface.h"

namespace core {
namespace {

// Counts the windows whose hasUpdate is set. Invalidate raises it only when the flag turns on and
// ClearUpdate lowers it only when the flag was on, so NextPaint can return early when it is zero.
int pendingPaints = 0;
// Set by any surface or frame change and cleared by PresentDone once the message loop has
// presented.
bool presentPending = false;

// A device context made for a window, with the surface it draws on. The
// surface description lives here so the drawing code may keep a pointer to it.
struct WindowDC {
    // Sharing the top-level's pixels keeps them alive while the context exists, even after
    // ResizeSurface replaces top->pixels, because the surface points into this buffer.
    std::shared_ptr<Pixels> pixels;
    gdi::Surface surface{};
};
// Keyed by context, so a release finds its record. Erasing the record frees both the surface
// description and its share of the pixels.
std::unordered_map<HDC, std::unique_ptr<WindowDC>>& WindowDCs() {
    static std::unordered_map<HDC, std::unique_ptr<WindowDC>> dcs;
    return dcs;
}

}  // namespace

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// An empty side yields the other side, so a cleared {0,0,0,0} box is not stretched to the origin.
// For example, {0,0,0,0} with {10,10,20,20} gives {10,10,20,20}.
RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

namespace {

// Disjoint rectangles give {0,0,0,0}. For example, {0,0,10,10} and {5,5,20,20} give {5,5,10,10}.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (Empty(r)) return RECT{0, 0, 0, 0};
    return r;
}

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The part of the surface a window may draw on: its client area, clipped by
// every ancestor's client area and by the surface.
RECT VisibleClientOnSurface(const Window* w) {
    POINT origin = ClientOriginOnSurface(w);
    RECT clip{origin.x, origin.y, origin.x + w->ClientWidth(), origin.y + w->ClientHeight()};
    const Window* a = w;
    // The walk stops at the first window that is not a child, or at a parent that no longer
    // exists.
    while (a != nullptr && a->IsChild()) {
        a = Find(a->parent);
        if (a == nullptr) break;
        POINT o = ClientOriginOnSurface(a);
        clip = Intersect(clip, RECT{o.x, o.y, o.x + a->ClientWidth(), o.y + a->ClientHeight()});
    }
    if (a != nullptr && a->pixels) {
        // The pixel size is divided by the scale to get surface units: a width of 1600 at scale 2
        // clips at 800.
        clip = Intersect(clip, RECT{0, 0, a->pixels->width / a->pixels->scale, a->pixels->height / a->pixels->scale});
    }
    return clip;
}

// The context draws on the top-level window's surface, with its origin at w's client origin. The
// whole clip is marked dirty up front, since any drawing through it may change those pixels.
// Without a top-level window or pixels, the result is null.
HDC MakeWindowDC(Window* w, RECT clipOnSurface) {
    Window* top = TopLevelOf(w);
    if (top == nullptr || !top->pixels) return nullptr;
    auto record = std::make_unique<WindowDC>();
    record->pixels = top->pixels;
    record->surface = SurfaceOf(top);
    HDC dc = gdi::CreateSurfaceDC(&record->surface, ClientOriginOnSurface(w), clipOnSurface);
    if (dc == nullptr) return nullptr;
    WindowDCs()[dc] = std::move(record);
    MarkDirty(top, clipOnSurface);
    return dc;
}

// Returns false for a context not made here, so EndPaint and ReleaseDC report failure.
bool ReleaseWindowDC(HDC dc) {
    auto& dcs = WindowDCs();
    auto it = dcs.find(dc);
    if (it == dcs.end()) return false;
    gdi::DestroySurfaceDC(dc);
    dcs.erase(it);
    return true;
}

// The window is checked before its children, so a parent's paint comes first. A hidden window
// hides its whole subtree. The message carries no rectangle; BeginPaint reads the update itself.
bool FindPaint(Window* w, MSG* msg) {
    if (!w->Visible()) return false;
    if (w->hasUpdate) {
        *msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
        return true;
    }
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (c != nullptr && FindPaint(c, msg)) return true;
    }
    return false;
}

void PaintTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || !w->Visible()) return;
    // The window is looked up again after the synchronous paint, since its handler may destroy it.
    // The children are copied because the handler may change the list.
    if (w->hasUpdate) Send(hwnd, WM_PAINT, 0, 0);
    w = Find(hwnd);
    if (w == nullptr) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) PaintTree(child);
}

}  // namespace

// Decrementing only when the flag was set keeps pendingPaints equal to the number of flagged
// windows.
void ClearUpdate(Window* w) {
    if (w->hasUpdate) --pendingPaints;
    w->hasUpdate = false;
    w->updateErase = false;
    w->update = RECT{0, 0, 0, 0};
}

void ClearUpdateTree(Window* w) {
    ClearUpdate(w);
    for (HWND child : w->children) {
        if (Window* c = Find(child)) ClearUpdateTree(c);
    }
}

void Invalidate(Window* w, const RECT* clientRect, bool erase) {
    // Windows off screen or being destroyed are skipped, so pendingPaints counts only paints that
    // can be delivered.
    if (w == nullptr || !IsShownOnScreen(w) || w->destroying) return;
    RECT client{0, 0, w->ClientWidth(), w->ClientHeight()};
    // With a 100x50 client, {80,40,200,90} is clipped to {80,40,100,50}.
    RECT r = clientRect != nullptr ? Intersect(*clientRect, client) : client;
    if (Empty(r)) return;
    if (!w->hasUpdate) ++pendingPaints;
    w->hasUpdate = true;
    w->update = Union(w->update, r);
    // The erase request sticks until the update is cleared, even if later invalidations pass
    // false.
    w->updateErase = w->updateErase || erase;
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (c == nullptr || !c->Visible()) continue;
        RECT covered = Intersect(r, c->rect);
        if (Empty(covered)) continue;
        // A child's rect is in its parent's client coordinates. A child at {10,10,60,40} covered
        // by {0,0,30,30} gets {0,0,20,20} in its own coordinates.
        RECT inChild = Offset(covered, -c->rect.left, -c->rect.top);
        Invalidate(c, &inChild, erase);
    }
}

void InvalidateExposed(Window* w, RECT rectInParent) {
    if (!w->IsChild()) return;  // the desktop repaints what a top-level window uncovers
    // rectInParent is in the parent's client coordinates, and the background is erased there.
    Invalidate(Find(w->parent), &rectInParent, true);
}

bool NextPaint(MSG* msg, HWND filter) {
    if (pendingPaints <= 0) return false;
    // A filter limits the search to that window's subtree; without one, top-level windows are
    // searched in TopLevels() order.
    if (filter != nullptr) {
        Window* w = Find(filter);
        return w != nullptr && IsShownOnScreen(w) && FindPaint(w, msg);
    }
    for (HWND top : TopLevels()) {
        Window* w = Find(top);
        if (w != nullptr && FindPaint(w, msg)) return true;
    }
    return false;
}

int PendingPaints() { return pendingPaints; }

gdi::Surface SurfaceOf(Window* top) {
    Pixels& p = *top->pixels;
    return gdi::Surface{p.data.data(), p.width, p.height, p.width, p.scale, reinterpret_cast<uintptr_t>(top->handle)};
}

void ResizeSurface(Window* top) {
    auto pixels = std::make_shared<Pixels>();
    pixels->scale = DeviceScale();
    // The surface is sized in device pixels, logical size times scale, and a negative size is
    // clamped to 0.
    pixels->width = std::max(top->Width(), 0) * pixels->scale;
    pixels->height = std::max(top->Height(), 0) * pixels->scale;
    pixels->data.assign(static_cast<size_t>(pixels->width) * pixels->height, 0);
    // Keep what was shown where the old and new surfaces overlap, so a window
    // without a background brush still shows it.
    if (top->pixels && top->pixels->scale == pixels->scale) {
        const Pixels& old = *top->pixels;
        int w = std::min(old.width, pixels->width);
        int h = std::min(old.height, pixels->height);
        for (int y = 0; y < h; ++y) {
            std::copy_n(old.data.begin() + static_cast<size_t>(y) * old.width, w,
                        pixels->data.begin() + static_cast<size_t>(y) * pixels->width);
        }
    }
    top->pixels = std::move(pixels);
    // The dirty box is in logical units, covering the whole window, and the frame is redrawn too.
    top->dirty = RECT{0, 0, std::max(top->Width(), 0), std::max(top->Height(), 0)};
    top->frameDirty = true;
    presentPending = true;
}

void MarkDirty(Window* top, RECT surfaceRect) {
    if (top == nullptr || Empty(surfaceRect)) return;
    // Dirty areas merge into one bounding box per top-level window, in surface coordinates.
    top->dirty = Union(top->dirty, surfaceRect);
    presentPending = true;
}

void MarkFrameDirty(Window* top) {
    if (top == nullptr) return;
    top->frameDirty = true;
    presentPending = true;
}

// While frames are held, PresentAll skips the window. Releasing the hold reports any held
// placement to the backend and marks the whole window and its frame dirty. The call does nothing
// for a child or when the state is unchanged.
void HoldFrames(Window* top, bool hold) {
    if (top == nullptr || top->IsChild() || top->framesHeld == hold) return;
    top->framesHeld = hold;
    if (hold) return;
    if (top->placeHeld) {
        top->placeHeld = false;
        if (Backend* backend = CurrentBackend()) backend->TopLevelPlaced(*top);
    }
    MarkFrameDirty(top);
    MarkDirty(top, RECT{0, 0, top->Width(), top->Height()});
}

bool AnythingToPresent() { return presentPending; }
void PresentDone() { presentPending = false; }

void ResetPainting() {
    pendingPaints = 0;
    presentPending = false;
    auto& dcs = WindowDCs();
    // Every context still outstanding is destroyed before its record is dropped.
    for (auto& entry : dcs) gdi::DestroySurfaceDC(entry.first);
    dcs.clear();
}

RECT SurfaceClipOf(Window* w) { return VisibleClientOnSurface(w); }

}  // namespace core

using core::Find;
using core::Window;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // The result is TRUE for any known window, even a hidden one where Invalidate records nothing.
    core::Invalidate(w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    if (!w->hasUpdate) return TRUE;
    // A bounding box can only shrink when the validated part takes a whole side.
    if (rect == nullptr) {
        core::ClearUpdate(w);
        return TRUE;
    }
    // The update is one bounding box, so a validated rect trims it only when it spans the box's
    // full width or height and overlaps one edge. With update {0,0,100,100}, {0,0,100,30} leaves
    // {0,30,100,100}, while {0,40,100,60} or {20,20,40,40} leaves it unchanged.
    RECT u = w->update;
    const RECT& v = *rect;
    bool coversX = v.left <= u.left && v.right >= u.right;
    bool coversY = v.top <= u.top && v.bottom >= u.bottom;
    if (coversX && coversY) {
        core::ClearUpdate(w);
    } else if (coversX && v.top <= u.top && v.bottom > u.top) {
        u.top = v.bottom;
    } else if (coversX && v.bottom >= u.bottom && v.top < u.bottom) {
        u.bottom = v.top;
    } else if (coversY && v.left <= u.left && v.right > u.left) {
        u.left = v.right;
    } else if (coversY && v.right >= u.right && v.left < u.right) {
        u.right = v.left;
    }
    // Full coverage may already have cleared the update, in which case u must not be written back.
    if (w->hasUpdate) {
        w->update = u;
        if (core::Empty(u)) core::ClearUpdate(w);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // A pending menu bar is drawn first. The subtree is then painted synchronously, bypassing the
    // queue.
    if (!w->IsChild() && w->frameDirty) core::DrawMenuBarInto(w);
    core::PaintTree(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Find(hwnd);
    if (w == nullptr || ps == nullptr) return nullptr;
    RECT update = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->hasUpdate && w->updateErase;
    // The update is cleared before any message is sent, so invalidations made during painting
    // start a new update.
    core::ClearUpdate(w);
    POINT origin = core::ClientOriginOnSurface(w);
    // The update is moved into surface coordinates and clipped: with origin (5,25), update
    // {0,0,10,10} becomes {5,25,15,35}. Without an update, the clip is empty.
    RECT clip = core::Intersect(core::VisibleClientOnSurface(w), core::Offset(update, origin.x, origin.y));
    HDC dc = core::MakeWindowDC(w, clip);
    ps->hdc = dc;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    if (dc != nullptr && erase) {
        // fErase is TRUE when the window procedure returned zero for WM_ERASEBKGND.
        ps->fErase = core::Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0 ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    (void)hwnd;
    if (ps == nullptr || ps->hdc == nullptr) return FALSE;
    // The window handle plays no part; the context alone identifies its record.
    return core::ReleaseWindowDC(ps->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr) {
        // The screen: a context that measures text but draws nothing.
        HDC dc = gdi::CreateSurfaceDC(nullptr, POINT{0, 0}, RECT{0, 0, 0, 0});
        // The screen context gets a record without pixels, so ReleaseDC releases it like any
        // other.
        if (dc != nullptr) core::WindowDCs()[dc] = std::make_unique<core::WindowDC>();
        return dc;
    }
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    // A hidden window gets an empty clip, which also leaves its dirty area untouched.
    RECT clip = core::IsShownOnScreen(w) ? core::VisibleClientOnSurface(w) : RECT{0, 0, 0, 0};
    return core::MakeWindowDC(w, clip);
}

int ReleaseDC(HWND hwnd, HDC dc) {
    (void)hwnd;
    if (dc == nullptr) return 0;
    return core::ReleaseWindowDC(dc) ? 1 : 0;
}
