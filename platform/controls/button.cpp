// "button": push buttons with a text or a bitmap, the default push button with
// its heavier frame, and check boxes. A click (the left button pressed and
// released over the button) or Space on the focused button tells the parent with
// WM_COMMAND MAKEWPARAM(id, BN_CLICKED). A pressed button holds the mouse
// capture until the release, so it hears of the release wherever it happens.
#include "platform/controls/classes.h"
#include "platform/controls/classic.h"

using classic::Role;
using controls::Redraw;
using controls::StyleOf;

namespace {

struct ButtonState {
    HFONT font = nullptr;
    HBITMAP image = nullptr;
    UINT check = BST_UNCHECKED;
    bool pushed = false;     // drawn held down
    bool spaceHeld = false;  // Space went down on it and has not come up yet
};

using States = controls::WindowStates<ButtonState>;

constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextLeft = kCheckBoxSize + 4;

// The tick, drawn from the top-left corner of the box's white interior.
const char* const kCheckMark[] = {
    ".......",
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};

DWORD KindOf(DWORD style) {
    return style & BS_TYPEMASK;
}

bool IsCheckBoxStyle(DWORD style) {
    return KindOf(style) == BS_CHECKBOX || KindOf(style) == BS_AUTOCHECKBOX;
}

void SetPushed(HWND hwnd, bool pushed) {
    ButtonState* state = States::Find(hwnd);
    if (!state || state->pushed == pushed) return;
    state->pushed = pushed;
    Redraw(hwnd);
}

// Toggles an automatic check box and tells the parent. The parent may destroy the
// button while it handles the notification.
void Click(HWND hwnd) {
    ButtonState* state = States::Find(hwnd);
    if (!state) return;
    DWORD style = StyleOf(hwnd);
    if (KindOf(style) == BS_AUTOCHECKBOX) {
        state->check = state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Redraw(hwnd);
    }
    int id = GetDlgCtrlID(hwnd);
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)hwnd);
}

bool Inside(HWND hwnd, LPARAM point) {
    RECT client = classic::ClientRect(hwnd);
    int x = GET_X_LPARAM(point);
    int y = GET_Y_LPARAM(point);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void PaintBitmap(HDC dc, HBITMAP image, RECT client, RECT room, int shift) {
    BITMAP info = {};
    if (!image || !GetObjectA(image, sizeof info, &info)) return;
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    int x = (width - info.bmWidth) / 2 + shift;
    int y = (height - info.bmHeight) / 2 + shift;
    // A picture larger than the face is cut at the edges rather than drawn over them.
    int left = x > room.left ? x : room.left;
    int top = y > room.top ? y : room.top;
    int right = x + info.bmWidth < room.right ? x + info.bmWidth : room.right;
    int bottom = y + info.bmHeight < room.bottom ? y + info.bmHeight : room.bottom;
    if (right <= left || bottom <= top) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, image);
    BitBlt(dc, left, top, right - left, bottom - top, memory, left - x, top - y, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void PaintPushButton(HWND hwnd, HDC dc, const ButtonState& state, DWORD style) {
    RECT client = classic::ClientRect(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    classic::Fill(dc, client, Role::Face);
    if (state.pushed) {
        classic::PushedEdge(dc, client);
    } else if (KindOf(style) == BS_DEFPUSHBUTTON) {
        classic::Ring(dc, client, Role::DarkShadow, Role::DarkShadow);
        classic::RaisedEdge(dc, classic::Deflate(client, 1));
    } else {
        classic::RaisedEdge(dc, client);
    }
    int shift = state.pushed ? 1 : 0;
    if (style & BS_BITMAP) {
        PaintBitmap(dc, state.image, client, classic::Deflate(client, 2), shift);
    } else {
        RECT room = classic::Offset(classic::Deflate(client, 3), shift, shift);
        classic::Label(dc, state.font, classic::WindowText(hwnd), room, DT_CENTER | DT_VCENTER, enabled);
    }
    if (GetFocus() == hwnd) classic::FocusRect(dc, classic::Deflate(client, 4));
}

void PaintCheckMark(HDC dc, int left, int top, COLORREF ink) {
    for (int row = 0; row < (int)(sizeof kCheckMark / sizeof kCheckMark[0]); ++row)
        for (int column = 0; kCheckMark[row][column]; ++column)
            if (kCheckMark[row][column] == '#') SetPixel(dc, left + column, top + row, ink);
}

void PaintCheckBox(HWND hwnd, HDC dc, const ButtonState& state) {
    RECT client = classic::ClientRect(hwnd);
    int height = client.bottom - client.top;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    classic::Fill(dc, client, Role::Face);

    int boxTop = (height - kCheckBoxSize) / 2;
    RECT box = classic::Rect(0, boxTop, kCheckBoxSize, boxTop + kCheckBoxSize);
    classic::SunkenEdge(dc, box);
    RECT inside = classic::Deflate(box, 2);
    classic::Fill(dc, inside, state.pushed || !enabled ? Role::Face : Role::Window);
    if (state.check == BST_CHECKED)
        PaintCheckMark(dc, inside.left + 1, inside.top, classic::Colour(enabled ? Role::Text : Role::GrayText));

    std::string text = classic::WindowText(hwnd);
    RECT room = classic::Rect(kCheckTextLeft, 0, client.right, client.bottom);
    classic::Label(dc, state.font, text, room, DT_LEFT | DT_VCENTER, enabled);
    if (GetFocus() == hwnd && !text.empty()) {
        SIZE extent = classic::TextExtent(state.font, classic::WithoutPrefix(text));
        int top = (height - extent.cy) / 2;
        RECT around = classic::Rect(kCheckTextLeft - 1, top - 1, kCheckTextLeft + extent.cx + 1, top + extent.cy + 1);
        if (around.top < 0) around.top = 0;
        if (around.bottom > client.bottom) around.bottom = client.bottom;
        if (around.right > client.right) around.right = client.right;
        classic::FocusRect(dc, around);
    }
}

void Paint(HWND hwnd) {
    classic::Painting painting(hwnd);
    const ButtonState* state = States::Find(hwnd);
    if (!painting.dc() || !state) return;
    DWORD style = StyleOf(hwnd);
    if (IsCheckBoxStyle(style)) PaintCheckBox(hwnd, painting.dc(), *state);
    else PaintPushButton(hwnd, painting.dc(), *state, style);
}

LRESULT ButtonWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        States::Add(hwnd);
        return 0;
    }
    ButtonState* state = States::Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_NCDESTROY:
        States::Remove(hwnd);
        return 0;

    case WM_PAINT:
        Paint(hwnd);
        return 0;

    case WM_ERASEBKGND:
        return 1;  // painting covers every pixel

    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Held down only while it holds the capture: a button that cannot take
        // it (hidden or disabled meanwhile) would never hear the release.
        SetCapture(hwnd);
        SetPushed(hwnd, GetCapture() == hwnd);
        return 0;

    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) {
            if (wParam & MK_LBUTTON) SetPushed(hwnd, Inside(hwnd, lParam));
            else ReleaseCapture();  // the release went missing: stop waiting for it
        }
        return 0;

    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            bool inside = Inside(hwnd, lParam);
            ReleaseCapture();
            if (inside) Click(hwnd);
        }
        return 0;

    case WM_CAPTURECHANGED:
        // The press is over, by a release or because the capture was taken.
        SetPushed(hwnd, state->spaceHeld);
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !state->spaceHeld) {
            state->spaceHeld = true;
            SetPushed(hwnd, true);
        }
        return 0;

    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceHeld) {
            state->spaceHeld = false;
            SetPushed(hwnd, GetCapture() == hwnd);
            Click(hwnd);
        }
        return 0;

    case WM_SETFOCUS:
        Redraw(hwnd);
        controls::NoteFocus(hwnd);
        return 0;

    case WM_KILLFOCUS:
        state->spaceHeld = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        state->pushed = false;
        Redraw(hwnd);
        return 0;

    case WM_ENABLE:
        if (!wParam) {  // disabling has already ended the capture
            state->spaceHeld = false;
            state->pushed = false;
        }
        Redraw(hwnd);
        return 0;

    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
    }

    case WM_SETFONT:
        state->font = (HFONT)wParam;
        if (lParam) Redraw(hwnd);
        return 0;

    case WM_GETFONT:
        return (LRESULT)state->font;

    case BM_GETCHECK:
        return state->check;

    case BM_SETCHECK:
        if (IsCheckBoxStyle(StyleOf(hwnd))) {
            UINT check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            if (check != state->check) {
                state->check = check;
                Redraw(hwnd);
            }
        }
        return 0;

    case BM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP) return 0;
        HBITMAP previous = state->image;
        state->image = (HBITMAP)lParam;
        Redraw(hwnd);
        return (LRESULT)previous;
    }

    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? (LRESULT)state->image : 0;

    case BM_SETSTYLE:
        SetWindowLongPtrA(hwnd, GWL_STYLE, (StyleOf(hwnd) & 0xFFFF0000u) | (DWORD)(wParam & 0xFFFF));
        if (lParam) Redraw(hwnd);
        return 0;

    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) Click(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

namespace controls {

void RegisterButtonClass() {
    States::Clear();
    RegisterBuiltInClass(WC_BUTTONA, ButtonWindowProcedure);
}

bool IsPushButton(HWND hwnd) {
    if (!States::Find(hwnd)) return false;  // not a live "button"
    DWORD kind = KindOf(StyleOf(hwnd));
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

}  // namespace controls
