// What a window does with a message its own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace {

// Walks from any window up to its top-level ancestor. For an unknown handle, or when no top level
// is found, it returns nullptr, and the Send calls below then receive nullptr as their target.
HWND RootOf(HWND hwnd) {
    core::Window* top = core::TopLevelOf(core::Find(hwnd));
    return top != nullptr ? top->handle : nullptr;
}

// lParam is read as a NUL-terminated string, and a null pointer sets the title to empty. Only a
// top-level window's new title is passed on to the backend.
LRESULT SetText(core::Window* w, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    w->title = text != nullptr ? text : "";
    if (!w->IsChild()) {
        if (core::Backend* backend = core::CurrentBackend()) backend->TopLevelTitled(*w);
    }
    return TRUE;
}

// wParam is the buffer size including the terminator, so at most size-1 characters are copied, and
// the count returned leaves out the NUL. For example, title "Hello" with size 4 copies "Hel",
// writes NUL at index 3 and returns 3.
LRESULT GetText(core::Window* w, WPARAM size, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr || size == 0) return 0;
    size_t n = std::min(w->title.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->title.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Fills the client rectangle, in client coordinates, on the device context passed in wParam. It
// returns 1 only when the class has a background brush; with no brush it returns 0 and paints
// nothing.
LRESULT EraseBackground(HWND hwnd, core::Window* w, WPARAM wParam) {
    HBRUSH brush = w->cls->background;
    if (brush == nullptr) return 0;
    RECT client{0, 0, w->ClientWidth(), w->ClientHeight()};
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    (void)hwnd;
    return 1;
}

LRESULT SystemCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The low four bits of wParam are masked off before matching. SC_CLOSE goes through the
    // window's own WM_CLOSE handling. SC_KEYMENU starts keyboard menu mode only for an enabled
    // top-level window, passing lParam on as the character (0 from Alt or F10).
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        return core::Send(hwnd, WM_CLOSE, 0, 0);
    case SC_KEYMENU: {
        core::Window* w = core::Find(hwnd);
        if (w != nullptr && !w->IsChild() && w->Enabled()) core::StartKeyboardMenu(hwnd, static_cast<int>(lParam));
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    core::Window* w = core::Find(hwnd);
    if (w == nullptr) return 0;
    switch (message) {
    case WM_CLOSE:
        // The default answer to WM_CLOSE is to destroy the window.
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return EraseBackground(hwnd, w, wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The BeginPaint/EndPaint pair validates the update region. A procedure that left WM_PAINT
        // unvalidated would have it delivered again and again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        return SetText(w, lParam);
    case WM_GETTEXT:
        return GetText(w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        // The length leaves out the terminator, matching what WM_GETTEXT returns.
        return static_cast<LRESULT>(w->title.size());
    case WM_SETREDRAW:
        // wParam FALSE turns redraw off, so frames are held; any other value releases them.
        core::HoldFrames(w, wParam == FALSE);
        return 0;
    case WM_SYSCOMMAND:
        // A child passes system commands to its top level, so closing and the menu bar act on the
        // whole window.
        if (w->IsChild()) return core::Send(RootOf(hwnd), WM_SYSCOMMAND, wParam, lParam);
        return SystemCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // KF_ALTDOWN_BIT in lParam marks Alt as held. The close request goes to the top level as
        // SC_CLOSE, which becomes its WM_CLOSE.
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0) {
            return core::Send(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released alone, or F10, opens the menu bar.
        if ((wParam == VK_MENU && core::TakeAltTap()) || wParam == VK_F10) {
            return core::Send(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt and a letter opens the bar's popup with that mnemonic.
        return core::Send(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
    default:
        return 0;
    }
}
