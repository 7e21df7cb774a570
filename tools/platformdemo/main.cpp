// Starts the demo on the desktop. "--smoke" runs it through once by itself.
#include "tools/platformdemo/demo.h"

int main(int argc, char** argv) {
    HINSTANCE instance = platform::StartDesktop(&demoresources);
    if (instance == nullptr) return 1;  // the layer has said why
    int code = WinMain(instance, nullptr, argc > 1 ? argv[1] : (LPSTR) "", SW_SHOW);
    platform::Shutdown();
    return code;
}
