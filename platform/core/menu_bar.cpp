// The menu bar in the frame of a top-level window: its layout (one line,
// wrapping only when the window is too narrow) and its classic grey look.
#include <algorithm>

#include "platform/core/menus.h"
#include "platform/gdi/surface.h"

namespace core {
namespace {

std::string WithoutPrefixes(const std::string& label) {
    std::string plain;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        plain.push_back(label[i]);
    }
    return plain;
}

// Draws a one-pixel edge round r: the top and left lines take topLeft, the bottom and right lines
// take bottomRight. The bottom and right lines are drawn last, so they also own the top-right and
// bottom-left corner pixels.
void Bevel(HDC dc, RECT r, int topLeft, int bottomRight) {
    FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace

HFONT MenuFont() {
    // Drawing objects outlive every reset of the window layer, so one font serves for good.
    static HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                    "MS Sans Serif");
    return font;
}

// Measures the label as drawn: prefixes are removed first, since an '&' is not drawn. The menu
// font is selected into the screen context only for the measurement and the previous object is put
// back. Only the width is returned.
int LabelWidth(const std::string& text) {
    std::string plain = WithoutPrefixes(text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, plain.c_str(), static_cast<int>(plain.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// Lays items left to right in surface coordinates, starting at the frame's top-left. An item moves
// to a new line only when it would pass width and is not already first on its line, so an item
// wider than the window sits alone and overflows. Example: width 100 with items 60 and 50 wide
// gives {0,0,60,h} and {0,h,50,2h}, h being kBarLineHeight.
std::vector<RECT> BarItemRects(const Menu& menu, int width) {
    std::vector<RECT> rects;
    int x = 0;
    int y = 0;
    for (const MenuItem& item : menu.items) {
        int w = LabelWidth(MenuLabel(item.text)) + 2 * kBarItemPadding;
        if (x > 0 && x + w > width) {
            x = 0;
            y += kBarLineHeight;
        }
        rects.push_back(RECT{x, y, x + w, y + kBarLineHeight});
        x += w;
    }
    return rects;
}

// The static surface is overwritten on every call, so any earlier context from here must be
// released before the next call.
HDC SurfaceDC(Window* top, RECT clip) {
    // One such context at a time: the drawing code keeps a pointer to this.
    static gdi::Surface surface;
    surface = SurfaceOf(top);
    return gdi::CreateSurfaceDC(&surface, POINT{0, 0}, clip);
}

void ReleaseSurfaceDC(HDC dc) { gdi::DestroySurfaceDC(dc); }

void FillSolid(HDC dc, RECT r, int sysColour) { FillRect(dc, &r, GetSysColorBrush(sysColour)); }

// A window with no menu gets no bar (0). A menu with no items still reserves one line. Otherwise
// the height is the bottom of the last item's rectangle, which is the number of lines times
// kBarLineHeight.
int MenuBarHeight(HMENU handle, int width) {
    Menu* menu = FindMenu(handle);
    if (menu == nullptr) return 0;
    if (menu->items.empty()) return kBarLineHeight;
    return BarItemRects(*menu, width).back().bottom;
}

// Hits use the same layout as drawing and are half-open, so a point on an item's right or bottom
// edge belongs to the next item or to none. Returns -1 with no menu or below the last line.
int MenuBarItemAt(Window* top, POINT surface) {
    Menu* menu = FindMenu(top->menu);
    if (menu == nullptr) return -1;
    std::vector<RECT> rects = BarItemRects(*menu, top->Width());
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (surface.x >= r.left && surface.x < r.right && surface.y >= r.top && surface.y < r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DrawMenuBarInto(Window* top) {
    // Cleared before the early returns, so a window with no bar or no pixels does not stay marked
    // as needing a frame redraw.
    top->frameDirty = false;
    if (top->frameTop <= 0 || !top->pixels) return;
    RECT frame{0, 0, top->Width(), top->frameTop};
    HDC dc = SurfaceDC(top, frame);
    if (dc == nullptr) return;
    FillSolid(dc, frame, COLOR_BTNFACE);
    if (Menu* menu = FindMenu(top->menu)) {
        const MenuView& view = CurrentMenuView();
        // Only the window whose menu is being tracked shows a pressed or raised item.
        bool tracked = view.owner == top->handle;
        std::vector<RECT> rects = BarItemRects(*menu, top->Width());
        HGDIOBJ oldFont = SelectObject(dc, MenuFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (size_t i = 0; i < rects.size(); ++i) {
            RECT r = rects[i];
            RECT textArea = r;
            if (tracked && view.bar == static_cast<int>(i)) {
                // Pressed while its popup is open, raised while chosen by keyboard.
                RECT edge{r.left, r.top + 1, r.right, r.bottom - 1};
                if (view.popupOpen) {
                    Bevel(dc, edge, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
                    // Moving the text one pixel right and down makes the pressed item look sunk.
                    textArea = RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
                } else {
                    Bevel(dc, edge, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
                }
            }
            std::string label = MenuLabel(menu->items[i].text);
            DrawTextA(dc, label.c_str(), -1, &textArea, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        SelectObject(dc, oldFont);
    }
    ReleaseSurfaceDC(dc);
    // The frame area is marked dirty because it was drawn straight into the surface, outside any
    // paint message.
    MarkDirty(top, frame);
}

// Always asks for a redraw of the frame. Only when the bar's height changes does it store the new
// frameTop, invalidate the whole window with erase, and synchronously send WM_SIZE. The client
// size it sends is read after the new frameTop is stored.
void FrameChanged(Window* top) {
    int height = MenuBarHeight(top->menu, top->Width());
    MarkFrameDirty(top);
    if (height == top->frameTop) return;
    top->frameTop = height;
    Invalidate(top, nullptr, true);
    Send(top->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(top->ClientWidth(), top->ClientHeight()));
}

}  // namespace core
