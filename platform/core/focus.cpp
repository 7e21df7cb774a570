// Which top-level window is active, which window has the keyboard focus, and
// which windows take input at all.
#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/menus.h"

namespace core {
namespace {

HWND active = nullptr;
HWND focus = nullptr;

bool CanTakeFocus(Window* w) { return w != nullptr && !w->destroying && IsShownOnScreen(w) && IsInputEnabled(w); }

void MoveFocus(HWND to) {
    if (to == focus) return;
    HWND from = focus;
    focus = to;
    if (Window* top = TopLevelOf(Find(to))) top->lastFocus = to;
    if (Find(from) != nullptr) Send(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (focus == to && Find(to) != nullptr) Send(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

// The top-level window that should be active when `going` stops being so: its
// owner when that can take input, else the topmost one that can.
HWND Successor(Window* going) {
    Window* owner = Find(going->owner);
    if (owner != nullptr && CanTakeFocus(owner)) return owner->handle;
    const auto& order = TopLevels();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = Find(*it);
        if (w != nullptr && w != going && CanTakeFocus(w)) return w->handle;
    }
    return nullptr;
}

bool InTree(HWND root, HWND hwnd) { return hwnd != nullptr && (hwnd == root || ::IsChild(root, hwnd)); }

}  // namespace

HWND ActiveWindow() { return Find(active) != nullptr ? active : nullptr; }
HWND FocusWindow() { return Find(focus) != nullptr ? focus : nullptr; }

// The window's procedure may have placed the focus itself; otherwise it
// returns to where it was when the window was last active.
void RestoreFocus(Window* w) {
    HWND top = w->handle;
    if (InTree(top, FocusWindow()) || !w->Enabled()) return;
    Window* last = Find(w->lastFocus);
    MoveFocus(last != nullptr && InTree(top, last->handle) && CanTakeFocus(last) ? last->handle : top);
}

void Activate(HWND top) {
    Window* w = Find(top);
    if (w == nullptr || w->IsChild() || w->destroying) return;
    RaiseTopLevel(top);
    if (top == active) {
        RestoreFocus(w);
        return;
    }
    // An open menu belongs to the window that was active, and so does a capture.
    if (MenuActive() && CurrentMenuView().owner != top) CloseMenus();
    EndCaptureOutside(top);
    // Told of its lost capture, a window may have destroyed this one or
    // moved the activation itself.
    if ((w = Find(top)) == nullptr || w->destroying || top == active) return;
    HWND previous = ActiveWindow();
    active = top;
    if (Backend* backend = CurrentBackend()) backend->TopLevelActivated(*w);
    if (previous != nullptr) {
        Send(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    }
    if (active != top || Find(top) == nullptr) return;
    Send(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    if (active != top || (w = Find(top)) == nullptr) return;
    RestoreFocus(w);
}

void ActivatedByDesktop(HWND top) {
    Window* w = Find(top);
    if (w == nullptr || w->destroying || top == active) return;
    if (IsMenuPopup(*w)) return;  // popups never take activation
    if (!w->Enabled()) {
        // The owner of a modal window: the modal window comes forward instead,
        // with the desktop's focus, also when it is already the active one.
        for (HWND other : TopLevels()) {
            Window* o = Find(other);
            if (o != nullptr && o->owner == top && o->Visible() && o->Enabled()) {
                if (other != active) {
                    Activate(other);
                } else if (Backend* backend = CurrentBackend()) {
                    backend->TopLevelActivated(*o);
                }
                return;
            }
        }
        return;
    }
    Activate(top);
}

void WindowGoing(Window* w) {
    HWND hwnd = w->handle;
    EndCaptureWithin(hwnd);
    if ((w = Find(hwnd)) == nullptr) return;
    if (w->IsChild()) {
        if (InTree(hwnd, FocusWindow())) {
            Window* top = TopLevelOf(w);
            MoveFocus(top != nullptr && !top->destroying ? top->handle : nullptr);
        }
        return;
    }
    if (InTree(hwnd, FocusWindow())) MoveFocus(nullptr);
    if ((w = Find(hwnd)) == nullptr) return;
    if (active == hwnd) {
        HWND next = Successor(w);
        active = nullptr;
        if (next != nullptr) Activate(next);
    }
}

void ResetFocus() {
    active = nullptr;
    focus = nullptr;
}

}  // namespace core

using core::Find;
using core::Window;

HWND SetFocus(HWND hwnd) {
    HWND previous = core::FocusWindow();
    if (hwnd == nullptr) {
        core::MoveFocus(nullptr);
        return previous;
    }
    Window* w = Find(hwnd);
    if (w == nullptr || w->destroying || !core::IsInputEnabled(w)) return nullptr;
    Window* top = core::TopLevelOf(w);
    if (top != nullptr && top->handle != core::ActiveWindow() && top->Visible()) core::Activate(top->handle);
    if (Find(hwnd) != nullptr) core::MoveFocus(hwnd);
    return previous;
}

HWND GetFocus() { return core::FocusWindow(); }

HWND GetActiveWindow() { return core::ActiveWindow(); }

HWND SetActiveWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->IsChild()) return nullptr;
    HWND previous = core::ActiveWindow();
    core::Activate(hwnd);
    return previous;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
    if ((enable != FALSE) == w->Enabled()) return wasDisabled;
    if (enable) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        w->style |= WS_DISABLED;
        core::MenuOwnerGoing(hwnd);
        core::EndCaptureWithin(hwnd);
        if (core::InTree(hwnd, core::FocusWindow())) core::MoveFocus(nullptr);
    }
    core::Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && w->Enabled();
}
