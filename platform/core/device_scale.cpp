// The device scale: how many screen pixels one program pixel takes across.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/core.h"

namespace core {
namespace {

constexpr int kLargestScale = 8;
int scale = 1;

// A whole number from 1 up, written as nothing but digits; 0 otherwise.
int WholeNumber(const char* text) {
    if (text == nullptr || *text == '\0' || std::strlen(text) > 3) return 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return 0;
    }
    return std::atoi(text);
}

}  // namespace

int DeviceScale() { return scale; }

void SetDeviceScale(int s) { scale = s < 1 ? 1 : s > kLargestScale ? kLargestScale : s; }

// GDK_SCALE is the desktop's own choice for every toolkit; Xft.dpi is what a
// desktop without it sets (96 a plain screen, 192 a doubled one).
int ScaleFromGdk(const char* gdkScale) {
    const int asked = WholeNumber(gdkScale);
    return asked > kLargestScale ? kLargestScale : asked;
}

int ScaleFromDesktop(const char* gdkScale, const char* xftDpi) {
    if (ScaleFromGdk(gdkScale) >= 1) return ScaleFromGdk(gdkScale);
    if (xftDpi != nullptr) {
        char* end = nullptr;
        double dpi = std::strtod(xftDpi, &end);
        while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
        if (end != xftDpi && end != nullptr && *end == '\0' && std::isfinite(dpi) && dpi > 0) {
            int fromDpi = int(std::floor(dpi / 96.0 + 0.5));
            if (fromDpi < 1) fromDpi = 1;
            return fromDpi > kLargestScale ? kLargestScale : fromDpi;
        }
    }
    return 1;
}

}  // namespace core
