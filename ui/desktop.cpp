/*
 * Starts the desktop layer with the program's resources, runs WinMain on the instance it gives,
 * then shuts the layer down.
 */
#include "ui/desktop.h"

#include "platform/platform.h"
#include "resources/resources.h"

int runondesktop() {
    HINSTANCE instance = platform::StartDesktop(&programresources);
    if (instance == nullptr) return 1;  // the layer has said why
    int code = WinMain(instance, nullptr, (LPSTR) "", SW_SHOW);
    platform::Shutdown();
    return code;
}
