// Menus inside the core: the data behind an HMENU and the text helpers the
// menu bar and its popups share.
#pragma once

#include <string>
#include <vector>

#include "platform/core/core.h"

namespace core {

struct MenuItem {
    std::string text;    // "&New\tF2": label, a tab, the key text
    UINT id = 0;
    UINT flags = 0;      // MF_CHECKED, MF_POPUP, MF_SEPARATOR
    HMENU submenu = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU handle);
void ResetMenuData();

std::string MenuLabel(const std::string& text);    // before the tab
std::string MenuKeyText(const std::string& text);  // after the tab
char Mnemonic(const std::string& text);            // the lower-case letter after '&', or 0

// The menu bar's layout or content changed: recompute the frame, tell the
// window when its client area changed size, and redraw.
void FrameChanged(Window* top);

}  // namespace core
