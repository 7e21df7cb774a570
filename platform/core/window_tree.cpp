// Creating and destroying windows, and what can be asked of a window: its
// parent, text, id, class and data.
#include <algorithm>
#include <cstring>

#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace core {
namespace {

// The size of a top-level window whose creator passes CW_USEDEFAULT as its width; the passed
// height is then replaced as well.
const int kDefaultWidth = 640;
const int kDefaultHeight = 480;

// Where a top-level window goes when its creator lets the system choose: a
// short cascade from the screen's top-left corner.
POINT DefaultPosition() {
    static int cascade = 0;
    RECT screen = ScreenRect();
    // The counter is shared by all default-placed top-level windows and never reset, so the
    // offsets cycle through eight steps. For example, the third window (cascade 2) gets step 52
    // and lands at 92,92 from the corner, and the ninth lands at 40,40 again.
    int step = 26 * (cascade++ % 8);
    return POINT{screen.left + 40 + step, screen.top + 40 + step};
}

// Tells a newly created window its size and place as a later change would: WM_SIZE with the client
// size, then WM_MOVE. A child's point is its rect's corner in its parent; a top-level window's
// point is its client origin on the screen. Either handler may destroy the window, so the record
// is looked up again before each step.
void SendCreationSize(Window* w) {
    if (Find(w->handle) == nullptr) return;
    Send(w->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
    if (Find(w->handle) == nullptr) return;
    POINT origin = w->IsChild() ? POINT{w->rect.left, w->rect.top} : ClientOriginOnScreen(w);
    Send(w->handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void MarkDestroying(Window* w) {
    // The whole subtree is flagged before any message goes out, so CreateWindowExA refuses new
    // children under it and DestroyWindow refuses a second destruction started from a handler.
    w->destroying = true;
    for (HWND child : w->children) {
        if (Window* c = Find(child)) MarkDestroying(c);
    }
}

// WM_DESTROY goes to the window before its children, first child to last.
void SendDestroy(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return;
    KillTimersOf(hwnd);
    Send(hwnd, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may already have destroyed the window.
    w = Find(hwnd);
    if (w == nullptr) return;
    // The children are copied because handlers may add or remove children while the loop runs,
    // which would invalidate an iterator into the live list.
    std::vector<HWND> children = w->children;
    for (HWND child : children) SendDestroy(child);
}

// WM_NCDESTROY goes to the children before the window, and then the window's
// record disappears: its handle is stale from here on.
void Forget(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) Forget(child);
    w = Find(hwnd);
    if (w == nullptr) return;
    Send(hwnd, WM_NCDESTROY, 0, 0);
    w = Find(hwnd);
    if (w == nullptr) return;
    // This runs after the last message, so no timer or queued message can reach the stale handle
    // and no pending update remains for it.
    KillTimersOf(hwnd);
    PurgeMessagesFor(hwnd);
    ClearUpdate(w);
    // A child unlinks itself from its parent's list, while a top-level window is reported to the
    // backend instead.
    if (w->IsChild()) {
        if (Window* parent = Find(w->parent)) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        }
    } else if (Backend* backend = CurrentBackend()) {
        backend->TopLevelDestroyed(*w);
    }
    // The record goes last, because every step above needs it.
    RemoveWindow(hwnd);
}

}  // namespace

// Follows parent links up to the first window without WS_CHILD. It returns null for null input or
// when a parent in the chain no longer exists.
Window* TopLevelOf(Window* w) {
    while (w != nullptr && w->IsChild()) w = Find(w->parent);
    return w;
}

}  // namespace core

using core::Find;
using core::Window;

// The order is: record the window, link it to its parent or size its surface and hand it to the
// backend, send WM_GETMINMAXINFO (top-level only), WM_CREATE, WM_SIZE and WM_MOVE, then ShowWindow
// if WS_VISIBLE was asked. It returns null for an unknown class, a missing or dying parent, a
// child without a parent, a WM_CREATE result of -1, or a window that a handler destroyed along the
// way.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    auto cls = core::FindClass(className);
    if (cls == nullptr) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = Find(parent);
    // A non-null parent that names no window fails even for a top-level window, where the parent
    // would only become the owner.
    if (parent != nullptr && (parentWindow == nullptr || parentWindow->destroying)) return nullptr;
    if (child && parentWindow == nullptr) return nullptr;

    auto window = std::make_unique<Window>();
    Window* w = window.get();
    w->handle = core::NewHandle();
    w->cls = cls;
    // A title given as a resource ordinal rather than a string becomes empty.
    w->title = title != nullptr && !IS_INTRESOURCE(title) ? title : "";
    // WS_VISIBLE is withheld until the ShowWindow call at the end, so the window is never shown
    // before WM_CREATE and its first WM_SIZE.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    if (child) {
        w->parent = parent;
        w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
        // For a child, CW_USEDEFAULT in x or width zeroes both members of that pair.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        // A top-level window created with a parent is owned by that parent's top-level ancestor,
        // so a dialog created from a control is owned by the control's main window.
        Window* owner = core::TopLevelOf(parentWindow);
        w->owner = owner != nullptr ? owner->handle : nullptr;
        // The menu argument is kept only when it is a menu handle.
        if (core::IsMenuHandle(menuOrId)) w->menu = menuOrId;
        if (x == CW_USEDEFAULT) {
            POINT p = core::DefaultPosition();
            x = p.x;
            y = p.y;
        }
        if (width == CW_USEDEFAULT) {
            width = core::kDefaultWidth;
            height = core::kDefaultHeight;
        }
    }
    // Negative sizes clamp to zero so that the rect never inverts; the clamped width also sets the
    // menu bar height below.
    width = std::max(width, 0);
    height = std::max(height, 0);
    w->rect = RECT{x, y, x + width, y + height};
    if (!child) w->frameTop = core::MenuBarHeight(w->menu, width);

    // The table takes ownership here; from now on, w stays valid only while the record exists,
    // which is why later steps call Find again.
    core::AddWindow(std::move(window));
    HWND hwnd = w->handle;
    if (child) {
        parentWindow->children.push_back(hwnd);
    } else {
        core::ResizeSurface(w);
        if (core::Backend* backend = core::CurrentBackend()) backend->TopLevelCreated(*w);
        MINMAXINFO info{};
        RECT screen = core::ScreenRect();
        // The handler is offered the screen's size both as the maximized size and as the largest
        // tracking size.
        info.ptMaxSize = POINT{screen.right - screen.left, screen.bottom - screen.top};
        info.ptMaxTrackSize = info.ptMaxSize;
        core::Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    }

    // The create structure carries the position and size after defaults and clamping, but the
    // style as passed, WS_VISIBLE included, and the raw title pointer.
    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = title;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A result of -1 tears down the half-built window, with WM_DESTROY and WM_NCDESTROY, and
    // creation fails.
    if (core::Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    w = Find(hwnd);
    if (w == nullptr) return nullptr;  // its creation handler destroyed it
    core::SendCreationSize(w);
    if ((style & WS_VISIBLE) != 0 && Find(hwnd) != nullptr) ShowWindow(hwnd, SW_SHOW);
    // The show handlers may also destroy the window.
    return Find(hwnd) != nullptr ? hwnd : nullptr;
}

// The order is: mark the subtree, destroy owned top-level windows, hide the window, then send
// WM_DESTROY top-down and WM_NCDESTROY bottom-up. It returns FALSE for an unknown handle or a
// window already being destroyed, so a handler that destroys its own window during teardown does
// nothing.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->destroying) return FALSE;
    core::MenuOwnerGoing(hwnd);
    core::MarkDestroying(w);

    // Owned top-level windows (dialogs, message boxes) go before their owner.
    std::vector<HWND> owned;
    // Owned windows are collected first because destroying each one changes the top-level list.
    // The recursion destroys their own owned windows before them.
    for (HWND top : core::TopLevels()) {
        Window* t = Find(top);
        if (t != nullptr && t->owner == hwnd) owned.push_back(top);
    }
    for (HWND top : owned) DestroyWindow(top);

    // An owned window's handlers may have destroyed this window meanwhile.
    w = Find(hwnd);
    if (w == nullptr) return TRUE;
    // A visible child uncovers its rect in the parent, which then repaints there; a top-level
    // window is reported hidden to the backend.
    if (w->Visible()) {
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        core::ClearUpdateTree(w);
        if (w->IsChild()) {
            core::InvalidateExposed(w, w->rect);
        } else if (core::Backend* backend = core::CurrentBackend()) {
            backend->TopLevelShown(*w, false);
        }
    }
    core::WindowGoing(w);
    core::SendDestroy(hwnd);
    core::Forget(hwnd);
    return TRUE;
}

// The desktop handle counts as a window although it has no record.
BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr || (hwnd != nullptr && hwnd == core::Desktop()); }

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && core::IsShownOnScreen(w);
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    // For a top-level window this gives its owner, which may be null.
    return w->IsChild() ? w->parent : w->owner;
}

HWND GetDesktopWindow() { return core::Desktop(); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (Find(hwnd) == nullptr) return FALSE;
    // The text goes through WM_SETTEXT, so the class's window procedure decides how it is stored;
    // a null text is sent as an empty string.
    return core::Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // The buffer is emptied first, so every failure still leaves a terminated string.
    buffer[0] = '\0';
    if (Find(hwnd) == nullptr) return 0;
    return static_cast<int>(core::Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (Find(hwnd) == nullptr) return 0;
    return static_cast<int>(core::Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && w->IsChild() ? w->id : 0;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = Find(hwnd);
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    if (w == nullptr) return 0;
    // The name is cut to size - 1 bytes to leave room for the terminator, and the count copied is
    // returned. A 10-character class name with size 4 copies 3 bytes and returns 3.
    size_t n = std::min(w->cls->name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    // Only these four indexes are known; any other reads 0. GWLP_ID returns the stored id even for
    // a top-level window, where GetDlgCtrlID gives 0.
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    LONG_PTR previous = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        // Visibility and the enabled state change only through ShowWindow and
        // EnableWindow, which keep painting and focus in step.
        const DWORD kept = WS_VISIBLE | WS_DISABLED | WS_CHILD;
        // With kept bits V, D and C, a value that clears WS_CHILD or sets WS_VISIBLE leaves the
        // window's own bits as they were.
        w->style = (w->style & kept) | (static_cast<DWORD>(value) & ~kept);
        break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_ID: w->id = static_cast<int>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    // An unknown index changes nothing and returns 0 rather than a previous value.
    default: return 0;
    }
    return previous;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    // A child has no owner. The first child is the earliest created, since children are appended
    // on creation.
    if (relation == GW_OWNER) return w->IsChild() ? nullptr : w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    // Sibling relations exist only among children of one parent, so a top-level window has none;
    // any other relation gives null.
    if (!w->IsChild()) return nullptr;
    Window* parent = Find(w->parent);
    if (parent == nullptr) return nullptr;
    auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return nullptr;
    if (relation == GW_HWNDNEXT) return it + 1 == siblings.end() ? nullptr : *(it + 1);
    if (relation == GW_HWNDPREV) return it == siblings.begin() ? nullptr : *(it - 1);
    return nullptr;
}

// TRUE only when parent appears in the chain of parent links before the first top-level ancestor.
// Ownership does not count, and a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || parent == nullptr) return FALSE;
    while (w != nullptr && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}
