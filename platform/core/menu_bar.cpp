// The menu bar in the frame of a top-level window, and menu tracking.
#include "platform/core/menus.h"

namespace core {

int MenuBarHeight(HMENU menu, int width) {
    (void)width;
    return FindMenu(menu) != nullptr ? 20 : 0;
}

void DrawMenuBarInto(Window* top) { top->frameDirty = false; }

void FrameChanged(Window* top) {
    int height = MenuBarHeight(top->menu, top->Width());
    MarkFrameDirty(top);
    if (height == top->frameTop) return;
    top->frameTop = height;
    Invalidate(top, nullptr, true);
    Send(top->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(top->ClientWidth(), top->ClientHeight()));
}

bool MenuActive() { return false; }
bool MenuTakesInput(const RawInput&) { return false; }
int MenuBarItemAt(Window*, POINT) { return -1; }
void MenuBarClicked(Window*, int) {}
void StartKeyboardMenu(HWND, int) {}
void CloseMenus() {}
void MenuOwnerGoing(HWND) {}
void ResetMenus() { ResetMenuData(); }
void RegisterMenuPopupClass() {}

}  // namespace core
