// The window core's own shared state: the window tree, the class registry, the
// message queue and the active backend. Only files under core/ include this.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/platform.h"

namespace core {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HICON icon = nullptr;    // the large picture (32 x 32)
    HICON iconSm = nullptr;  // the small one (16 x 16)
};

// The pixels of a top-level window: the frame (menu bar) at the top, then the
// client area. Shared with device contexts, so a context made before a resize
// still points at live memory until it is released. Width and height count
// device pixels: scale x scale of them show one program pixel.
struct Pixels {
    std::vector<uint32_t> data;
    int width = 0;
    int height = 0;
    int scale = 1;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;                  // control id of a child
    LONG_PTR userData = 0;
    HWND parent = nullptr;       // a child's parent
    HWND owner = nullptr;        // a top-level window's owner
    std::vector<HWND> children;  // creation order; later ones lie on top
    RECT rect{};                 // window rectangle: screen (top-level) or parent's client (child)
    int frameTop = 0;            // menu bar height of a top-level window
    HMENU menu = nullptr;        // menu bar of a top-level window
    bool destroying = false;

    // Painting: the part of the client area that needs a repaint (bounding box).
    RECT update{};
    bool hasUpdate = false;
    bool updateErase = false;

    // Top-level windows only.
    std::shared_ptr<Pixels> pixels;
    RECT dirty{};                // surface area changed since the last present
    bool frameDirty = false;     // the menu bar needs drawing
    bool framesHeld = false;     // WM_SETREDRAW FALSE: nothing goes on the screen
    bool placeHeld = false;      // moved or resized while its frames were held
    HWND lastFocus = nullptr;    // the child that had focus when this window was last active
    void* backendData = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height() - frameTop > 0 ? Height() - frameTop : 0; }
};

// ---------------------------------------------------------------------------
// Device scale (device_scale.cpp)
// ---------------------------------------------------------------------------
// How many device pixels one program pixel takes across (and down). Chosen once
// when a backend starts; everything above the layer works in program pixels.
int DeviceScale();
void SetDeviceScale(int scale);
// The scale a desktop asks for: GDK_SCALE when it is a whole number from 1 up,
// else the X resource Xft.dpi rounded to a multiple of 96, else 1. Either may
// be null (not set).
int ScaleFromDesktop(const char* gdkScale, const char* xftDpi);
int ScaleFromGdk(const char* gdkScale);  // 0 when GDK_SCALE is unset or no whole number from 1 up
// A device coordinate as a program coordinate, rounding down (also below 0).
inline int FromDevice(int device) {
    const int s = DeviceScale();
    return device >= 0 ? device / s : -((-device + s - 1) / s);
}
inline int ToDevice(int program) { return program * DeviceScale(); }

// ---------------------------------------------------------------------------
// Window registry (registry.cpp)
// ---------------------------------------------------------------------------
Window* Find(HWND hwnd);  // nullptr for a stale or unknown handle
HWND NewHandle();         // never the same twice in the life of the process
Window& AddWindow(std::unique_ptr<Window> window);
void RemoveWindow(HWND hwnd);
std::shared_ptr<WindowClass> FindClass(const char* name);
const std::vector<HWND>& TopLevels();  // z-order, bottom first
void RaiseTopLevel(HWND hwnd);
HWND Desktop();
RECT ScreenRect();
RECT WorkAreaRect();  // the screen less the desktop's panels
// Drops every window, class, message, timer and menu, then registers the
// built-in classes again. With `destroyWindows` the remaining windows are
// destroyed properly first (their procedures see WM_DESTROY).
void ResetAll(bool destroyWindows);
std::string ClassKey(const char* name);

// ---------------------------------------------------------------------------
// Window tree helpers (window_tree.cpp, geometry.cpp)
// ---------------------------------------------------------------------------
bool Empty(const RECT& r);                     // no pixel inside (painting.cpp)
RECT Union(const RECT& a, const RECT& b);      // the smallest rectangle holding both; empty ones count for nothing
Window* TopLevelOf(Window* w);
POINT ClientOriginOnSurface(const Window* w);  // where client (0, 0) lies on its top-level's surface
POINT ClientOriginOnScreen(const Window* w);
bool IsShownOnScreen(const Window* w);         // it and every ancestor visible
bool IsInputEnabled(const Window* w);          // it and its top-level window enabled
HWND ChildAt(HWND top, POINT surface);         // deepest visible, enabled window at a surface point
HWND TopLevelAt(POINT screen);                 // topmost visible top-level window at a screen point
// Places a window; a top-level window placed by the program is kept within the
// work area (see KeptOnScreen). Showing one keeps it there too.
void SetWindowRect(Window* w, RECT rect, bool repaint);
RECT KeptOnScreen(RECT rect);
void ShowTopLevel(Window* w, bool show, bool activate);
// The desktop moved a window (a user dragging its caption).
void MovedByDesktop(Window* top, int x, int y);

// ---------------------------------------------------------------------------
// Focus and activation (focus.cpp)
// ---------------------------------------------------------------------------
void Activate(HWND top);  // makes a top-level window the active one
HWND ActiveWindow();
HWND FocusWindow();
// Focus, activation and the mouse capture leave a window being destroyed or
// hidden. The window may be gone when this returns: look it up again.
void WindowGoing(Window* w);
// The desktop gave a window the keyboard focus (a click on its caption, a
// window switcher): it becomes active unless a modal window it owns is open.
void ActivatedByDesktop(HWND top);
void ResetFocus();

// ---------------------------------------------------------------------------
// Mouse capture (capture.cpp)
// ---------------------------------------------------------------------------
HWND CaptureWindow();  // the window holding the capture, or nullptr
// The capture ends (and its holder hears of it) when held by `hwnd` or one of
// its descendants: the window is going, or can no longer take input.
void EndCaptureWithin(HWND hwnd);
// The capture ends unless held inside the top-level window `top`, which is
// becoming the active one.
void EndCaptureOutside(HWND top);
void ResetCapture();

// ---------------------------------------------------------------------------
// Messages (message_queue.cpp)
// ---------------------------------------------------------------------------
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostFront(const MSG& msg);
void PurgeMessagesFor(HWND hwnd);
bool QuitPending(int* code);
void PresentChanges();  // draws pending menu bars and presents what changed
void ResetQueue();

// ---------------------------------------------------------------------------
// Raw input, routed when the message loop takes it (input.cpp)
// ---------------------------------------------------------------------------
struct RawInput {
    // KeysUp: the focus has moved, and the desktop says only the modifiers in
    // `mods` are held now (the layer never sees the releases of such a change).
    enum Kind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Text, Close, Quit, KeysUp };
    explicit RawInput(Kind k) : kind(k) {}
    Kind kind;
    HWND top = nullptr;   // mouse: the top-level window the pointer is over; Close: the window
    POINT at{};           // mouse: surface coordinates of `top`
    POINT screen{};       // mouse without `top`: the screen point, routed when taken
    int button = 0;       // 0 left, 1 right, 2 middle
    DWORD keys = 0;       // MK_* flags of the event
    WORD vk = 0;
    BYTE mods = 0;        // FSHIFT, FCONTROL, FALT
    bool repeat = false;  // a key press of a key already held (auto-repeat, or the desktop restating it)
    std::string text;     // Text; or the characters a key press typed
};
void QueueInput(RawInput input);
bool HasInput();
RawInput* LastQueuedInput();
// Routes the oldest raw input: it becomes a posted message, or the menu takes
// it, or it is dropped (a window that takes no input).
void RouteOneInput();
void ResetInput();
// The text typed by the key press that produced this message, if the backend knew it.
const std::string* KeyText(const MSG& msg);

// ---------------------------------------------------------------------------
// Timers (timers.cpp)
// ---------------------------------------------------------------------------
bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
// Milliseconds until the next timer falls due; -1 when there is none.
long MillisecondsToNextTimer();
void KillTimersOf(HWND hwnd);
void ResetTimers();

// ---------------------------------------------------------------------------
// Openers started for a window (openers.cpp)
// ---------------------------------------------------------------------------
// Watches the descriptor of core::StartWatched (or a backend's stand-in) for
// `hwnd`: a failed ending posts WM_OPENFAILED to it. Takes the descriptor.
void WatchOpener(HWND hwnd, int fd);
// Looks at every watched opener without waiting; called as messages are taken.
void CheckOpeners();
bool Watching(HWND hwnd);  // an opener of `hwnd` has not settled yet
// How long a waiting loop may sleep before it looks again; -1 when none is watched.
long MillisecondsToNextOpenerCheck();
void ResetOpeners();

// ---------------------------------------------------------------------------
// Painting (painting.cpp)
// ---------------------------------------------------------------------------
void Invalidate(Window* w, const RECT* clientRect, bool erase);
// Invalidates what a child's rectangle covers in its parent, so the parent
// repaints what the child uncovers (the desktop does this for top-level windows).
void InvalidateExposed(Window* w, RECT rectInParent);
void ClearUpdate(Window* w);
void ClearUpdateTree(Window* w);  // a hidden window and its children have nothing to paint
bool NextPaint(MSG* msg, HWND filter);
void ResizeSurface(Window* top);
gdi::Surface SurfaceOf(Window* top);  // a top-level window's pixels, as the drawing code takes them
void MarkDirty(Window* top, RECT surfaceRect);
void MarkFrameDirty(Window* top);
// WM_SETREDRAW of a top-level window: while held, it is neither presented nor
// placed on the desktop; the release presents it whole and places it.
void HoldFrames(Window* top, bool hold);
bool AnythingToPresent();
void PresentDone();
RECT SurfaceClipOf(Window* w);  // where a window's client area shows on its surface
int PendingPaints();
void ResetPainting();

// ---------------------------------------------------------------------------
// Menus (menus.cpp, menu_bar.cpp, menu_popup.cpp, menu_tracking.cpp)
// ---------------------------------------------------------------------------
bool IsMenuHandle(HMENU menu);
int MenuBarHeight(HMENU menu, int width);   // 0 without a menu
void DrawMenuBarInto(Window* top);
bool MenuActive();
// Takes raw input while a menu is open; true when the menu consumed it.
bool MenuTakesInput(const RawInput& input);
// The bar item at a surface point of a top-level window, or -1.
int MenuBarItemAt(Window* top, POINT surface);
void MenuBarClicked(Window* top, int item);
void StartKeyboardMenu(HWND top, int mnemonic);  // mnemonic 0: just highlight the bar
void CloseMenus();
void MenuOwnerGoing(HWND hwnd);
void ResetMenus();
void RegisterMenuPopupClass();

// ---------------------------------------------------------------------------
// Key state (input.cpp)
// ---------------------------------------------------------------------------
BYTE CurrentMods();
char CharOfKey(WORD vk, BYTE mods);  // the character a key types on a US keyboard, or 0
bool TakeAltTap();  // true once after Alt was pressed and released alone

}  // namespace core
