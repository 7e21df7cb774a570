/*
 * Registers the built-in classes in a fixed order, each through RegisterBuiltInClass, which fills
 * a WNDCLASSEXA with the given procedure, the arrow cursor and the given background brush.
 */
#include "platform/controls/controls.h"

#include "platform/controls/classes.h"

namespace platform {

void RegisterControlClasses() {
    controls::RegisterButtonClass();
    controls::RegisterStaticClass();
    controls::RegisterEditClass();
    controls::RegisterProgressClass();
    controls::RegisterDialogClass();
}

}  // namespace platform

namespace controls {

void RegisterBuiltInClass(const char* name, WNDPROC procedure, HBRUSH background) {
    // Zero-initialised, so class style, extra bytes, instance, icons and menu all stay zero.
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

}  // namespace controls
