// The mouse capture: one window at a time may ask for every mouse event,
// wherever the pointer is, so that a press it took ends with a release it
// hears of. The capture lasts only while its holder can take input: hiding,
// destroying or disabling the holder (or a window around it), another window
// becoming active, or a menu opening ends it, and the holder is told.
#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace core {
namespace {

HWND holder = nullptr;
bool desktopAsked = false;  // the backend was told to report the pointer outside our windows

bool Within(HWND root, HWND hwnd) { return hwnd != nullptr && (hwnd == root || ::IsChild(root, hwnd)); }

// The capture passes to `to` (nullptr: to nobody). The window losing it hears
// of it last, once the new state is in place, so that it may act on it freely
// (even take the capture back or destroy itself).
void MoveCapture(HWND to) {
    HWND from = CaptureWindow();
    holder = to;
    bool held = to != nullptr;
    if (held != desktopAsked) {
        desktopAsked = held;
        if (Backend* backend = CurrentBackend()) backend->MouseCaptured(held);
    }
    if (from != nullptr && from != to) Send(from, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(to));
}

}  // namespace

HWND CaptureWindow() { return Find(holder) != nullptr ? holder : nullptr; }

void EndCaptureWithin(HWND hwnd) {
    if (Within(hwnd, CaptureWindow())) MoveCapture(nullptr);
}

void EndCaptureOutside(HWND top) {
    HWND current = CaptureWindow();
    if (current != nullptr && !Within(top, current)) MoveCapture(nullptr);
}

void ResetCapture() {
    if (desktopAsked) {
        if (Backend* backend = CurrentBackend()) backend->MouseCaptured(false);
    }
    desktopAsked = false;
    holder = nullptr;
}

}  // namespace core

HWND SetCapture(HWND hwnd) {
    HWND previous = core::CaptureWindow();
    core::Window* w = core::Find(hwnd);
    // A window that takes no input could never hear the release it waits for.
    if (w == nullptr || w->destroying || !core::IsShownOnScreen(w) || !core::IsInputEnabled(w)) return previous;
    core::MoveCapture(hwnd);
    return previous;
}

BOOL ReleaseCapture() {
    core::MoveCapture(nullptr);
    return TRUE;
}

HWND GetCapture() { return core::CaptureWindow(); }
