// Where windows are: rectangles, coordinates, showing, moving, stacking and
// finding the window under a point.
#include <algorithm>

#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace core {
namespace {

// The test is half-open: left and top edges are inside, right and bottom edges outside. For
// example, {0,0,10,10} contains (9,9) but not (10,0).
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Showing sets WS_VISIBLE before WM_SHOWWINDOW; hiding sends WM_SHOWWINDOW before clearing it.
// After each Send the window is looked up again, because its procedure may have destroyed it.
// Hiding drops pending paint, gives up focus and capture, then invalidates the area it covered in
// its parent, so what lay beneath repaints.
void ShowChild(Window* w, bool show) {
    if (show) {
        w->style |= WS_VISIBLE;
        Send(w->handle, WM_SHOWWINDOW, TRUE, 0);
        if (Window* again = Find(w->handle)) Invalidate(again, nullptr, true);
    } else {
        Send(w->handle, WM_SHOWWINDOW, FALSE, 0);
        w = Find(w->handle);
        if (w == nullptr) return;
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        ClearUpdateTree(w);
        HWND hwnd = w->handle;
        WindowGoing(w);
        if ((w = Find(hwnd)) == nullptr) return;  // told of its lost focus or capture, it went
        InvalidateExposed(w, w->rect);
    }
}

}  // namespace

// Adds each child's offset while walking up the parent chain, then the top level's frameTop (the
// menu bar height set in SetWindowRect). For example, a child at (5,7) in a top level with
// frameTop 20 is at (5,27) on the surface.
POINT ClientOriginOnSurface(const Window* w) {
    POINT p{0, 0};
    while (w != nullptr && w->IsChild()) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        w = Find(w->parent);
    }
    if (w != nullptr) p.y += w->frameTop;
    return p;
}

// A top level's rect is in screen coordinates, so adding its corner turns the surface origin into
// a screen point. For example, the child above, in a top level at (100,50), has its client origin
// at (105,77).
POINT ClientOriginOnScreen(const Window* w) {
    POINT p = ClientOriginOnSurface(w);
    const Window* top = w;
    while (top != nullptr && top->IsChild()) top = Find(top->parent);
    if (top != nullptr) {
        p.x += top->rect.left;
        p.y += top->rect.top;
    }
    return p;
}

// True only when the window and every ancestor up to its top level are visible. A parent that Find
// cannot resolve ends the walk as not shown.
bool IsShownOnScreen(const Window* w) {
    while (w != nullptr) {
        if (!w->Visible()) return false;
        if (!w->IsChild()) return true;
        w = Find(w->parent);
    }
    return false;
}

// Does the same walk as IsShownOnScreen, but for WS_DISABLED: one disabled ancestor blocks input
// to the whole subtree.
bool IsInputEnabled(const Window* w) {
    while (w != nullptr) {
        if (!w->Enabled()) return false;
        if (!w->IsChild()) return true;
        w = Find(w->parent);
    }
    return false;
}

// Removes frameTop to get client coordinates, then descends one level at a time. At each level
// children are searched from last to first, since the last one is drawn on top (BringWindowToTop
// moves a child to the end). The point is shifted into the hit child's client area at each step. A
// point on the menu bar has negative y and hits no child.
HWND ChildAt(HWND topHandle, POINT surface) {
    Window* w = Find(topHandle);
    if (w == nullptr) return nullptr;
    POINT p{surface.x, surface.y - w->frameTop};  // client coordinates of w
    for (;;) {
        Window* hit = nullptr;
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = Find(*it);
            if (c != nullptr && c->Visible() && Contains(c->rect, p)) {
                hit = c;
                break;
            }
        }
        // A disabled child takes no input; it goes to the window it lies in.
        if (hit == nullptr || !hit->Enabled()) return w->handle;
        p.x -= hit->rect.left;
        p.y -= hit->rect.top;
        w = hit;
    }
}

// TopLevels is ordered back to front, so the reverse search returns the topmost visible top level
// that is not being destroyed.
HWND TopLevelAt(POINT screen) {
    const auto& order = TopLevels();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = Find(*it);
        if (w != nullptr && w->Visible() && !w->destroying && Contains(w->rect, screen)) return w->handle;
    }
    return nullptr;
}

RECT KeptOnScreen(RECT rect) {
    RECT area = WorkAreaRect();
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // Past the right or bottom edge it moves back; a window larger than the
    // area keeps its top-left corner (and so its caption) on the screen.
    int x = std::max<int>(area.left, std::min<int>(rect.left, area.right - width));
    int y = std::max<int>(area.top, std::min<int>(rect.top, area.bottom - height));
    return RECT{x, y, x + width, y + height};
}

void SetWindowRect(Window* w, RECT rect, bool repaint) {
    (void)repaint;  // content lives in a shared surface: a moved window always repaints
    // Only top levels are clamped to the work area; a child's rect stays in its parent's client
    // coordinates. When neither size nor position changes, nothing is sent.
    if (!w->IsChild()) rect = KeptOnScreen(rect);
    HWND hwnd = w->handle;
    RECT old = w->rect;
    bool sized = (rect.right - rect.left) != w->Width() || (rect.bottom - rect.top) != w->Height();
    bool moved = rect.left != old.left || rect.top != old.top;
    if (!sized && !moved) return;
    w->rect = rect;
    if (w->IsChild()) {
        if (w->Visible()) {
            // Invalidates the child's old area in the parent, then the child itself at its new
            // place.
            InvalidateExposed(w, old);
            Invalidate(w, nullptr, true);
        }
    } else {
        if (sized) {
            // The menu bar height is recomputed from the new width before the surface is resized,
            // so client height and surface size agree.
            w->frameTop = MenuBarHeight(w->menu, w->Width());
            ResizeSurface(w);
            Invalidate(w, nullptr, true);
        }
        // While frames are held, placement is only recorded in placeHeld; otherwise the backend is
        // told at once.
        if (w->framesHeld) {
            w->placeHeld = true;  // the desktop shows the new size with the new frame
        } else if (Backend* backend = CurrentBackend()) {
            backend->TopLevelPlaced(*w);
        }
    }
    if (sized) {
        // WM_SIZE carries the client size. The handler may destroy the window, so it is looked up
        // again before WM_MOVE.
        Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
        w = Find(hwnd);
        if (w == nullptr) return;
    }
    if (moved) {
        // A child reports its corner in its parent's client coordinates; a top level reports its
        // client origin on the screen, which lies below the menu bar.
        POINT origin = w->IsChild() ? POINT{w->rect.left, w->rect.top} : ClientOriginOnScreen(w);
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
}

// The desktop has already moved the window. Unlike SetWindowRect, this keeps the size, skips the
// screen clamp and does not report back to the backend. Menus it owns are closed first.
void MovedByDesktop(Window* top, int x, int y) {
    if (top->rect.left == x && top->rect.top == y) return;
    MenuOwnerGoing(top->handle);  // a menu would be left where the window was
    int width = top->Width();
    int height = top->Height();
    top->rect = RECT{x, y, x + width, y + height};
    POINT origin = ClientOriginOnScreen(top);
    Send(top->handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// On show, WM_SHOWWINDOW comes first; then the rect is clamped again, and the window is made
// visible, raised, fully invalidated and frame-marked before the backend shows it. Hiding mirrors
// ShowChild, and also closes menus owned by the window. Any show request with activate set
// activates the window, including one already visible.
void ShowTopLevel(Window* w, bool show, bool activate) {
    HWND hwnd = w->handle;
    bool wasVisible = w->Visible();
    if (show && !wasVisible) {
        Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        w = Find(hwnd);
        if (w == nullptr) return;
        SetWindowRect(w, w->rect, false);  // where it was made may lie off the screen now
        if ((w = Find(hwnd)) == nullptr) return;
        w->style |= WS_VISIBLE;
        RaiseTopLevel(hwnd);
        Invalidate(w, nullptr, true);
        MarkFrameDirty(w);
        if (Backend* backend = CurrentBackend()) backend->TopLevelShown(*w, true);
    } else if (!show && wasVisible) {
        Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        w = Find(hwnd);
        if (w == nullptr) return;
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        ClearUpdateTree(w);
        MenuOwnerGoing(hwnd);
        WindowGoing(w);
        if ((w = Find(hwnd)) == nullptr) return;  // told of its lost focus or capture, it went
        if (Backend* backend = CurrentBackend()) backend->TopLevelShown(*w, false);
    }
    if (show && activate && Find(hwnd) != nullptr) Activate(hwnd);
}

}  // namespace core

using core::Find;
using core::Window;

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->destroying) return FALSE;
    BOOL wasVisible = w->Visible() ? TRUE : FALSE;
    // Every command except SW_HIDE shows the window. The previous visibility is returned.
    bool show = command != SW_HIDE;
    if (w->IsChild()) {
        if (show != static_cast<bool>(wasVisible)) core::ShowChild(w, show);
    } else {
        core::ShowTopLevel(w, show, true);
    }
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // Negative sizes become 0, so the rect never turns inside out.
    core::SetWindowRect(w, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)}, repaint != FALSE);
    return TRUE;
}

// With SWP_NOMOVE the old corner is kept, but a new size still applies from it. Among insertAfter
// values only HWND_TOP changes stacking. The window is looked up again after each step, since
// every step can send messages.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    RECT r = w->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        r.right = r.left + std::max(width, 0);
        r.bottom = r.top + std::max(height, 0);
    }
    core::SetWindowRect(w, r, true);
    w = Find(hwnd);
    if (w == nullptr) return TRUE;
    if ((flags & SWP_NOZORDER) == 0 && insertAfter == HWND_TOP) {
        if (w->IsChild()) {
            BringWindowToTop(hwnd);
        } else {
            core::RaiseTopLevel(hwnd);
        }
    }
    w = Find(hwnd);
    if (w == nullptr) return TRUE;
    if ((flags & SWP_SHOWWINDOW) != 0) {
        if (w->IsChild()) {
            if (!w->Visible()) core::ShowChild(w, true);
        } else {
            core::ShowTopLevel(w, true, false);
        }
    }
    w = Find(hwnd);
    // A visible top level is activated unless SWP_NOACTIVATE is given, even without
    // SWP_SHOWWINDOW.
    if (w != nullptr && !w->IsChild() && (flags & SWP_NOACTIVATE) == 0 && w->Visible()) core::Activate(hwnd);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    if (!w->IsChild()) {
        core::RaiseTopLevel(hwnd);
        if (w->Visible()) core::Activate(hwnd);
        return TRUE;
    }
    Window* parent = Find(w->parent);
    if (parent == nullptr) return FALSE;
    auto& siblings = parent->children;
    // Moving the child to the end of its parent's list puts it on top, because ChildAt searches
    // that list from the end.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    siblings.push_back(hwnd);
    core::Invalidate(w, nullptr, true);
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* top = core::TopLevelOf(Find(hwnd));
    if (top == nullptr || !top->Visible()) return FALSE;
    core::Activate(top->handle);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) return FALSE;
    // The desktop handle gives the whole screen rectangle.
    if (hwnd != nullptr && hwnd == core::Desktop()) {
        *rect = core::ScreenRect();
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    if (!w->IsChild()) {
        *rect = w->rect;
        return TRUE;
    }
    POINT origin = core::ClientOriginOnScreen(w);
    *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) return FALSE;
    if (hwnd != nullptr && hwnd == core::Desktop()) {
        RECT s = core::ScreenRect();
        *rect = RECT{0, 0, s.right - s.left, s.bottom - s.top};
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    *rect = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = Find(hwnd);
    if (point == nullptr) return FALSE;
    // Desktop coordinates are screen coordinates, so the point stays as it is.
    if (hwnd != nullptr && hwnd == core::Desktop()) return TRUE;
    if (w == nullptr) return FALSE;
    POINT origin = core::ClientOriginOnScreen(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = Find(hwnd);
    if (point == nullptr) return FALSE;
    if (hwnd != nullptr && hwnd == core::Desktop()) return TRUE;
    if (w == nullptr) return FALSE;
    POINT origin = core::ClientOriginOnScreen(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}
