// Watches an X display for top-level windows being mapped, the way a window
// manager would see them, and prints one line per map: "map NAME WIDTHxHEIGHT",
// the size being the window's at that moment in the server's order of events.
// Runs until killed. Used to check what a program puts on the screen and when.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Windows may be gone by the time their name is asked for; that is no error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::string NameOf(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return "?";
    std::string result = name;
    XFree(name);
    return result;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);
    std::map<Window, std::pair<int, int>> sizes;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            sizes[event.xcreatewindow.window] = {event.xcreatewindow.width, event.xcreatewindow.height};
            break;
        case ConfigureNotify:
            sizes[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
            break;
        case DestroyNotify:
            sizes.erase(event.xdestroywindow.window);
            break;
        case MapNotify: {
            Window window = event.xmap.window;
            std::pair<int, int> size = sizes.count(window) ? sizes[window] : std::make_pair(-1, -1);
            std::printf("map %s %dx%d\n", NameOf(display, window).c_str(), size.first, size.second);
            std::fflush(stdout);
            break;
        }
        default:
            break;
        }
    }
}
