// X11 below SDL: the error handler, the wait on the connection and the
// properties window managers read.
#include "platform/core/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>

namespace core {
namespace x11 {
namespace {

unsigned long survived = 0;
std::set<std::pair<int, int>> reported;  // (error code, request code) already on stderr

// An error reaches here long after the request that caused it, typically a
// request about a window we destroyed meanwhile (SDL's own wake-up messages,
// a focus or raise request racing the window's end). None of them is worth
// ending the game for: log the first of each kind and carry on.
int SurviveError(Display* display, XErrorEvent* error) {
    ++survived;
    if (!reported.insert({error->error_code, error->request_code}).second) return 0;
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr,
                 "window layer: ignored an X error: %s (request %d.%d, resource 0x%lx); later ones of this kind "
                 "are ignored silently\n",
                 text, error->request_code, error->minor_code, error->resourceid);
    return 0;
}

Display* DisplayOf(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace

void InstallErrorHandler() { XSetErrorHandler(SurviveError); }

unsigned long ErrorsSurvived() { return survived; }

void ResetErrors() {
    survived = 0;
    reported.clear();
}

bool WaitForInput(SDL_Window* window, long timeoutMs) {
    Display* display = DisplayOf(window);
    if (display == nullptr) return false;
    // Events Xlib already read sit in its queue, where poll() cannot see them;
    // this also sends what is still buffered before we sleep.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
    // SDL turns SIGTERM into a quit event when it next pumps: the signal ends
    // poll() early, and the slice bounds the moment between the check above and
    // poll(), as it bounds input that SDL reads from elsewhere (input methods).
    const long kSliceMs = 100;
    long slice = timeoutMs < 0 ? kSliceMs : std::min(timeoutMs, kSliceMs);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(slice));
    return true;
}

namespace {

Window XWindowOf(SDL_Window* window) {
    if (window == nullptr) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

void SetAtoms(Display* display, Window window, const char* property, const std::vector<const char*>& names) {
    std::vector<Atom> atoms;
    for (const char* name : names) atoms.push_back(AtomOf(display, name));
    XChangeProperty(display, window, AtomOf(display, property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// The Motif hints every window manager still reads for which buttons and
// frame parts a window has: flags, functions, decorations, input mode, status.
enum : unsigned long {
    kMwmHintsFunctions = 1,
    kMwmHintsDecorations = 2,
    kMwmFuncResize = 2,
    kMwmFuncMove = 4,
    kMwmFuncMinimize = 8,
    kMwmFuncMaximize = 16,
    kMwmFuncClose = 32,
    kMwmDecorBorder = 2,
    kMwmDecorResizeH = 4,
    kMwmDecorTitle = 8,
    kMwmDecorMenu = 16,
    kMwmDecorMinimize = 32,
    kMwmDecorMaximize = 64,
};

void SetMotifHints(Display* display, Window window, const Frame& frame) {
    unsigned long functions = kMwmFuncMove;
    unsigned long decorations = 0;
    if (frame.caption) decorations |= kMwmDecorBorder | kMwmDecorTitle;
    if (frame.closeBox) {
        functions |= kMwmFuncClose;
        decorations |= kMwmDecorMenu;
    }
    if (frame.minimizeBox) {
        functions |= kMwmFuncMinimize;
        decorations |= kMwmDecorMinimize;
    }
    if (frame.maximizeBox) {
        functions |= kMwmFuncMaximize;
        decorations |= kMwmDecorMaximize;
    }
    if (frame.resizable) {
        functions |= kMwmFuncResize;
        decorations |= kMwmDecorResizeH;
    }
    long hints[5] = {static_cast<long>(kMwmHintsFunctions | kMwmHintsDecorations), static_cast<long>(functions),
                     static_cast<long>(decorations), 0, 0};
    Atom motif = AtomOf(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace

bool DescribeWindow(SDL_Window* window, SDL_Window* owner, const Frame& frame) {
    Display* display = DisplayOf(window);
    Window x = XWindowOf(window);
    if (display == nullptr || x == 0) return false;
    Window ownerX = XWindowOf(owner);
    if (ownerX != 0) {
        XSetTransientForHint(display, x, ownerX);
    } else {
        XDeleteProperty(display, x, XA_WM_TRANSIENT_FOR);
    }
    SetAtoms(display, x, "_NET_WM_WINDOW_TYPE",
             {ownerX != 0 ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL"});
    // Read by the window manager when the window is mapped, which follows.
    std::vector<const char*> states;
    if (frame.modal) states.push_back("_NET_WM_STATE_MODAL");
    if (ownerX != 0) states.push_back("_NET_WM_STATE_SKIP_TASKBAR");
    SetAtoms(display, x, "_NET_WM_STATE", states);
    SetMotifHints(display, x, frame);
    return true;
}

void SetIcons(SDL_Window* window, const std::vector<Icon>& icons) {
    Display* display = DisplayOf(window);
    Window x = XWindowOf(window);
    if (display == nullptr || x == 0) return;
    // Width, height, then the pixels as 0xAARRGGBB, for each size in turn; a
    // CARDINAL of format 32 is a long to Xlib.
    std::vector<long> data;
    for (const Icon& icon : icons) {
        if (icon.width <= 0 || icon.height <= 0 || icon.argb.size() != size_t(icon.width) * size_t(icon.height)) {
            continue;
        }
        data.push_back(icon.width);
        data.push_back(icon.height);
        for (uint32_t pixel : icon.argb) data.push_back(static_cast<long>(pixel));
    }
    if (data.empty()) return;
    XChangeProperty(display, x, AtomOf(display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

bool CurrentWorkArea(SDL_Window* window, SDL_Rect* area) {
    Display* display = DisplayOf(window);
    if (display == nullptr) return false;
    Window root = DefaultRootWindow(display);
    Window ignored;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, root, &ignored, &x, &y, &width, &height, &border, &depth)) return false;
    *area = SDL_Rect{0, 0, static_cast<int>(width), static_cast<int>(height)};
    // The work area of the first desktop, when a window manager says it.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, AtomOf(display, "_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count >= 4) {
            const long* box = reinterpret_cast<const long*>(data);
            SDL_Rect work{static_cast<int>(box[0]), static_cast<int>(box[1]), static_cast<int>(box[2]),
                          static_cast<int>(box[3])};
            SDL_Rect both;
            if (SDL_IntersectRect(area, &work, &both)) *area = both;
        }
        XFree(data);
    }
    return true;
}

bool MakeUnmanaged(SDL_Window* window) {
    Display* display = DisplayOf(window);
    Window x = XWindowOf(window);
    if (display == nullptr || x == 0) return false;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, x, CWOverrideRedirect, &attributes);
    SetAtoms(display, x, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    return true;
}

}  // namespace x11
}  // namespace core
