// MessageBoxA: a small modal dialog of its own on the desktop, sized to its text:
// the information sign at the left when asked for, the text beside it, and OK
// (or OK and Cancel) centred along the bottom. The box is centred on its owner,
// or on the screen when it has none.
#include <map>
#include <string>
#include <vector>

#include "platform/controls/classic.h"
#include "platform/controls/dialog.h"
#include "platform/controls/info_icon.h"
#include "platform/headless.h"

namespace {

// Every size here is in client pixels, not dialog units, and the buttons keep one fixed size
// whatever their caption.
constexpr int kMargin = 12;
constexpr int kIconGap = 12;  // between the sign and the text
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// With a 1024-pixel-wide screen, Arrange hands classic::Lines a limit of 1024 * 5 / 8 = 640
// pixels; the limit never goes below 100.
constexpr int kMostTextOfScreen = 5;  // eighths of the screen width a line may take

// Computed once by Arrange, in client coordinates. MessageBoxA keeps it on its stack and the
// procedure reaches it through GWLP_USERDATA, so it must live until RunModal returns.
struct Layout {
    std::vector<std::string> lines;
    bool icon = false;
    bool cancel = false;
    HFONT font = nullptr;
    int lineHeight = 0;
    POINT iconAt = {0, 0};
    POINT textAt = {0, 0};
    SIZE client = {0, 0};
    POINT buttonsAt = {0, 0};
};

int WidthOf(HFONT font, const std::string& text) {
    return classic::TextExtent(font, text).cx;
}

Layout Arrange(const std::string& text, bool icon, bool cancel) {
    Layout layout;
    layout.icon = icon;
    layout.cancel = cancel;
    layout.font = classic::DefaultFont();
    RECT screen = {0, 0, 0, 0};
    GetWindowRect(GetDesktopWindow(), &screen);
    int most = (screen.right - screen.left) * kMostTextOfScreen / 8;
    if (most < 100) most = 100;
    layout.lines = classic::Lines(text, layout.font, most);
    layout.lineHeight = classic::Metrics(layout.font).tmHeight;

    int textWidth = 0;
    for (const std::string& line : layout.lines) {
        int width = WidthOf(layout.font, line);
        if (width > textWidth) textWidth = width;
    }
    int textHeight = (int)layout.lines.size() * layout.lineHeight;
    int iconSize = icon ? controls::kInfoIconSize : 0;
    // Sign and text share one band as tall as the taller of them, and each is centred in it. Two
    // 13-pixel lines beside the 32-pixel sign make the band 32 high, put the text 12 + 3 = 15 down
    // and put the buttons at 12 + 32 + 12 = 56.
    int contentHeight = textHeight > iconSize ? textHeight : iconSize;

    layout.iconAt = {kMargin, kMargin + (contentHeight - iconSize) / 2};
    layout.textAt = {kMargin + (icon ? iconSize + kIconGap : 0), kMargin + (contentHeight - textHeight) / 2};

    int buttons = cancel ? 2 : 1;
    int buttonsWidth = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
    int width = layout.textAt.x + textWidth + kMargin;
    // Two buttons need 75 + 6 + 75 = 156 pixels, so the box is at least 180 wide however short its
    // text. Buttons at 56 make the client 56 + 23 + 12 = 91 high.
    if (width < buttonsWidth + 2 * kMargin) width = buttonsWidth + 2 * kMargin;
    layout.buttonsAt = {(width - buttonsWidth) / 2, kMargin + contentHeight + kMargin};
    layout.client = {width, layout.buttonsAt.y + kButtonHeight + kMargin};
    return layout;
}

void AddButton(HWND box, const Layout& layout, int index, int id, const char* text, DWORD kind) {
    // index counts from the left, each step being one button width plus the gap. The font is set
    // without a redraw because the box is still hidden.
    int x = layout.buttonsAt.x + index * (kButtonWidth + kButtonGap);
    HWND button = CreateWindowExA(0, WC_BUTTONA, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x,
                                  layout.buttonsAt.y, kButtonWidth, kButtonHeight, box, (HMENU)(UINT_PTR)id, nullptr,
                                  nullptr);
    SendMessageA(button, WM_SETFONT, (WPARAM)layout.font, FALSE);
}

void PlaceOverOwner(HWND box, const Layout& layout) {
    RECT around = {0, 0, 0, 0};
    HWND owner = GetWindow(box, GW_OWNER);
    // Falls back to the desktop when there is no owner or its rectangle cannot be read. The clamp
    // to 0 keeps a box larger than its owner from starting above or left of the screen's origin.
    if (!owner || !GetWindowRect(owner, &around)) GetWindowRect(GetDesktopWindow(), &around);
    int x = around.left + (around.right - around.left - layout.client.cx) / 2;
    int y = around.top + (around.bottom - around.top - layout.client.cy) / 2;
    MoveWindow(box, x < 0 ? 0 : x, y < 0 ? 0 : y, layout.client.cx, layout.client.cy, FALSE);
}

void Paint(HWND box, const Layout& layout) {
    classic::Painting painting(box);
    HDC dc = painting.dc();
    if (!dc) return;
    if (layout.icon) controls::DrawInfoIcon(dc, layout.iconAt.x, layout.iconAt.y);
    int y = layout.textAt.y;
    for (const std::string& line : layout.lines) {
        RECT row = classic::Rect(layout.textAt.x, y, layout.client.cx, y + layout.lineHeight);
        classic::Label(dc, layout.font, line, row, DT_LEFT | DT_NOPREFIX, true);
        y += layout.lineHeight;
    }
}

INT_PTR MessageBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_PAINT and WM_COMMAND do nothing while no layout has been stored.
    const Layout* layout = reinterpret_cast<const Layout*>(GetWindowLongPtrA(box, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG: {
        layout = reinterpret_cast<const Layout*>(lParam);
        SetWindowLongPtrA(box, GWLP_USERDATA, lParam);
        AddButton(box, *layout, 0, IDOK, "OK", BS_DEFPUSHBUTTON);
        if (layout->cancel) AddButton(box, *layout, 1, IDCANCEL, "Cancel", BS_PUSHBUTTON);
        // DM_SETDEFID makes OK the button Enter presses in IsDialogMessageA when the focus is not
        // on a push button.
        SendMessageA(box, DM_SETDEFID, IDOK, 0);
        PlaceOverOwner(box, *layout);
        SetFocus(GetDlgItem(box, IDOK));
        return FALSE;
    }
    case WM_PAINT:
        if (!layout) return FALSE;
        Paint(box, *layout);
        return TRUE;
    case WM_COMMAND:
        if (!layout) return FALSE;
        // With OK alone, Escape and the close box answer OK: there is nothing to cancel.
        if (LOWORD(wParam) == IDOK) EndDialog(box, IDOK);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(box, layout->cancel ? IDCANCEL : IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

namespace {

// The text of each box while it is open, for tests to read back.
std::map<HWND, std::string>& OpenBoxTexts() {
    // A function-local static, so the map is built on first use whatever the order of static
    // initialisation.
    static std::map<HWND, std::string> texts;
    return texts;
}

}  // namespace

namespace headless {
std::string MessageBoxText(HWND box) {
    auto found = OpenBoxTexts().find(box);
    return found == OpenBoxTexts().end() ? std::string() : found->second;
}
}  // namespace headless

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Only the button and icon bits are read: any button choice but MB_OKCANCEL gives OK alone,
    // and any icon but MB_ICONINFORMATION gives none.
    bool cancel = (type & 0x0F) == MB_OKCANCEL;
    bool icon = (type & 0xF0) == MB_ICONINFORMATION;
    Layout layout = Arrange(text ? text : "", icon, cancel);

    DialogTemplate boxTemplate = {};
    boxTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    boxTemplate.title = caption ? caption : "Error";
    HWND box = dialogs::Create(boxTemplate, nullptr, owner, MessageBoxProcedure, (LPARAM)&layout, true);
    // 0 is neither IDOK nor IDCANCEL, so a caller can tell that no box was shown.
    if (!box) return 0;
    OpenBoxTexts()[box] = text ? text : "";
    // The text's entry is erased when MessageBoxA returns by any path, so tests find it only while
    // the box runs.
    struct Forget {
        HWND box;
        ~Forget() { OpenBoxTexts().erase(box); }
    } forget = {box};
    INT_PTR answer = dialogs::RunModal(box);
    if (answer != IDOK && answer != IDCANCEL) answer = cancel ? IDCANCEL : IDOK;  // the program is quitting
    return (int)answer;
}
