// The popup of a menu: a borderless top-level window of its own, drawn from
// the menu's items and the tracking state (check marks, key texts after a tab,
// etched separators, the highlighted item).
#include <algorithm>

#include "platform/core/menus.h"

namespace core {
namespace {

// Registered by RegisterMenuPopupClass, and also the name IsMenuPopup compares against to
// recognise popups.
const char* const kPopupClass = "#menu";
const int kBorder = 3;          // two bevel lines and one of face colour
const int kItemHeight = 17;
const int kSeparatorHeight = 8;
const int kCheckColumn = 17;    // the check mark's column left of the labels
const int kKeyGap = 20;         // at least this between a label and its key text
const int kRightMargin = 17;

// The classic check mark, 7 x 7.
const char* const kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// Separators are 8 pixels high and every other item is 17. Drawing, hit-testing and sizing all
// take their rows from here, so they stay in step.
int ItemHeight(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0 ? kSeparatorHeight : kItemHeight; }

struct Columns {
    int label = 0;  // widest label
    int key = 0;    // widest key text
};

// Separators are skipped. Both columns are the widest over all items, and key stays 0 when no item
// has key text, which lets PopupSize leave out the key column.
Columns Measure(const Menu& menu) {
    Columns c;
    for (const MenuItem& item : menu.items) {
        if ((item.flags & MF_SEPARATOR) != 0) continue;
        c.label = std::max(c.label, LabelWidth(MenuLabel(item.text)));
        c.key = std::max(c.key, LabelWidth(MenuKeyText(item.text)));
    }
    return c;
}

// Sets one pixel for each '#' cell of the mask, with (x, y) as its top-left. The colour is passed
// in so the mark follows the highlighted text colour.
void DrawCheck(HDC dc, int x, int y, COLORREF colour) {
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            if (kCheckMark[row][col] == '#') SetPixel(dc, x + col, y + row, colour);
        }
    }
}

// Fills the whole popup with the face colour, then draws an outer and an inner ring of one-pixel
// lines. Bottom and right lines come after top and left, so they own the shared corners.
void DrawFrame(HDC dc, SIZE size) {
    RECT all{0, 0, size.cx, size.cy};
    FillSolid(dc, all, COLOR_BTNFACE);
    // Outer: face colour light, dark shadow; inner: white light, grey shadow.
    FillSolid(dc, RECT{0, 0, size.cx, 1}, COLOR_BTNFACE);
    FillSolid(dc, RECT{0, 0, 1, size.cy}, COLOR_BTNFACE);
    FillSolid(dc, RECT{0, size.cy - 1, size.cx, size.cy}, COLOR_3DDKSHADOW);
    FillSolid(dc, RECT{size.cx - 1, 0, size.cx, size.cy}, COLOR_3DDKSHADOW);
    FillSolid(dc, RECT{1, 1, size.cx - 1, 2}, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, RECT{1, 1, 2, size.cy - 1}, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, RECT{1, size.cy - 2, size.cx - 1, size.cy - 1}, COLOR_BTNSHADOW);
    FillSolid(dc, RECT{size.cx - 2, 1, size.cx - 1, size.cy - 1}, COLOR_BTNSHADOW);
}

void DrawItems(HDC dc, const Menu& menu, SIZE size, int highlighted) {
    Columns columns = Measure(menu);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    int y = kBorder;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        int h = ItemHeight(item);
        if ((item.flags & MF_SEPARATOR) != 0) {
            // The etched line sits mid-row: with h = 8 the shadow line is at y+3 and the highlight
            // at y+4. Both run from x = 2 to size.cx - 2, inside the inner bevel.
            int mid = y + h / 2 - 1;
            FillSolid(dc, RECT{kBorder - 2 + 1, mid, size.cx - kBorder + 1, mid + 1}, COLOR_BTNSHADOW);
            FillSolid(dc, RECT{kBorder - 2 + 1, mid + 1, size.cx - kBorder + 1, mid + 2}, COLOR_BTNHIGHLIGHT);
            y += h;
            continue;
        }
        RECT row{kBorder, y, size.cx - kBorder, y + h};
        bool lit = static_cast<int>(i) == highlighted;
        if (lit) FillSolid(dc, row, COLOR_HIGHLIGHT);
        COLORREF ink = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        SetTextColor(dc, ink);
        // Centred in the check column: x = 3 + (17-7)/2 = 8, and y is offset by (17-7)/2 = 5.
        if ((item.flags & MF_CHECKED) != 0) DrawCheck(dc, kBorder + (kCheckColumn - 7) / 2, y + (h - 7) / 2, ink);
        std::string label = MenuLabel(item.text);
        // Every label starts at the same column whatever its width, so all key texts line up at
        // label width plus kKeyGap. Key texts get DT_NOPREFIX so an '&' in them is drawn as is.
        RECT labelArea{kBorder + kCheckColumn, y, kBorder + kCheckColumn + columns.label + 1, y + h};
        DrawTextA(dc, label.c_str(), -1, &labelArea, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
        std::string key = MenuKeyText(item.text);
        if (!key.empty()) {
            int keyLeft = kBorder + kCheckColumn + columns.label + kKeyGap;
            RECT keyArea{keyLeft, y, keyLeft + columns.key + 1, y + h};
            DrawTextA(dc, key.c_str(), -1, &keyArea, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        }
        y += h;
    }
    SelectObject(dc, oldFont);
}

// Only WM_PAINT is handled here. The items and highlight come from the shared tracking view, not
// from the window, and the size is recomputed from the menu.
LRESULT MenuPopupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const MenuView& view = CurrentMenuView();
    Menu* menu = FindMenu(view.popupMenu);
    if (dc != nullptr && menu != nullptr) {
        SIZE size = PopupSize(*menu);
        DrawFrame(dc, size);
        DrawItems(dc, *menu, size, view.item);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

// Example: label column 60 and key column 40 give 3+17+60+(20+40)+17+3 = 160 wide. Two items and
// one separator give 6+17+17+8 = 48 high.
SIZE PopupSize(const Menu& menu) {
    Columns columns = Measure(menu);
    int width = kBorder + kCheckColumn + columns.label + (columns.key > 0 ? kKeyGap + columns.key : 0) +
                kRightMargin + kBorder;
    int height = 2 * kBorder;
    for (const MenuItem& item : menu.items) height += ItemHeight(item);
    return SIZE{width, height};
}

// Only the band between the left and right borders hits. Rows are walked with the drawing's
// heights, and a separator row or a point above or below all rows gives -1.
int PopupItemAt(const Menu& menu, POINT client) {
    SIZE size = PopupSize(menu);
    if (client.x < kBorder || client.x >= size.cx - kBorder) return -1;
    int y = kBorder;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        int h = ItemHeight(menu.items[i]);
        if (client.y >= y && client.y < y + h) {
            return (menu.items[i].flags & MF_SEPARATOR) != 0 ? -1 : static_cast<int>(i);
        }
        y += h;
    }
    return -1;
}

bool IsMenuPopup(const Window& w) { return w.cls != nullptr && w.cls->name == kPopupClass; }

// Popups are created by this class name, so they depend on this registration having been made
// first.
void RegisterMenuPopupClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MenuPopupProcedure;
    wc.lpszClassName = kPopupClass;
    RegisterClassExA(&wc);
}

const char* MenuPopupClassName() { return kPopupClass; }

}  // namespace core
