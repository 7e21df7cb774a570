// X11 below SDL: the error handler and the wait on the connection.
#include "platform/core/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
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

}  // namespace x11
}  // namespace core
