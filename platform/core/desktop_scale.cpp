// Reading the desktop's scale: the environment first, then the X resources.
#include "platform/core/desktop_scale.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/core.h"

namespace core {
namespace {

// The value of one resource in the resource string of a display ("name:\tvalue"
// lines, as xrdb writes them).
std::string ResourceValue(const char* resources, const char* name) {
    if (resources == nullptr) return "";
    const size_t length = std::strlen(name);
    for (const char* line = resources; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) end = line + std::strlen(line);
        if (size_t(end - line) > length && std::strncmp(line, name, length) == 0 && line[length] == ':') {
            const char* value = line + length + 1;
            while (value < end && (*value == ' ' || *value == '\t')) ++value;
            const char* last = end;
            while (last > value && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r')) --last;
            return std::string(value, last);
        }
        line = *end == '\0' ? end : end + 1;
    }
    return "";
}

}  // namespace

std::string XftDpiOfDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return "";
    // A connection of its own, open for a moment: SDL's is not there yet, and the
    // scale must be known before the first window.
    Display* display = XOpenDisplay(name);
    if (display == nullptr) return "";
    std::string dpi = ResourceValue(XResourceManagerString(display), "Xft.dpi");
    XCloseDisplay(display);
    return dpi;
}

int DesktopScale() {
    const char* gdkScale = std::getenv("GDK_SCALE");
    if (ScaleFromGdk(gdkScale) >= 1) return ScaleFromGdk(gdkScale);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != '\0' && std::strcmp(driver, "x11") != 0) return 1;
    std::string dpi = XftDpiOfDisplay();
    return ScaleFromDesktop(gdkScale, dpi.empty() ? nullptr : dpi.c_str());
}

}  // namespace core
