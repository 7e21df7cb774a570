#include "ui/desktop.h"

#include <cstdio>

#include "platform/platform.h"
#include "resources/resources.h"

int runondesktop() {
    HINSTANCE instance = platform::StartDesktop(&programresources);
    if (instance == nullptr) {
        std::fprintf(stderr, "pixelsifter: cannot open a window on this display\n");
        return 1;
    }
    int code = WinMain(instance, nullptr, (LPSTR) "", SW_SHOW);
    platform::Shutdown();
    return code;
}
