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

// Measures of the classic look.
const int kBarLineHeight = 20;
const int kBarItemPadding = 7;

HFONT MenuFont();
int LabelWidth(const std::string& text);       // the label's width in the menu font, '&' left out
// The bar items' rectangles on the window's surface, wrapped onto as many
// lines as the width needs.
std::vector<RECT> BarItemRects(const Menu& menu, int width);
// A context drawing on a top-level window's surface (no origin shift).
HDC SurfaceDC(Window* top, RECT clip);
void ReleaseSurfaceDC(HDC dc);
void FillSolid(HDC dc, RECT r, int sysColour);

// What the menu tracking shows, for the bar and its popup to draw.
struct MenuView {
    HWND owner = nullptr;   // the window whose bar is active
    int bar = -1;           // its selected bar item
    bool popupOpen = false;
    HMENU popupMenu = nullptr;
    int item = -1;          // the highlighted popup item
};
const MenuView& CurrentMenuView();

// Popup windows.
bool IsMenuPopup(const Window& w);
const char* MenuPopupClassName();
SIZE PopupSize(const Menu& menu);
int PopupItemAt(const Menu& menu, POINT client);  // -1 when none (separators included)

}  // namespace core
