// "static": text on the dialog face, left-aligned or centred, from the top of its
// rectangle down, broken into lines at spaces where it is wider than the control.
// It takes no input; its text changes with WM_SETTEXT.
#include "platform/controls/classes.h"
#include "platform/controls/classic.h"

namespace {

struct StaticState {
    HFONT font = nullptr;
};

using States = controls::WindowStates<StaticState>;

void Paint(HWND hwnd, const StaticState& state) {
    classic::Painting painting(hwnd);
    HDC dc = painting.dc();
    if (!dc) return;
    RECT client = classic::ClientRect(hwnd);
    classic::Fill(dc, client, classic::Role::Face);
    UINT format = (controls::StyleOf(hwnd) & SS_CENTER) ? DT_CENTER : DT_LEFT;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    int lineHeight = classic::Metrics(state.font).tmHeight;
    int top = 0;
    for (const std::string& line : classic::Lines(classic::WindowText(hwnd), state.font, client.right)) {
        if (top >= client.bottom || lineHeight <= 0) break;
        classic::Label(dc, state.font, line, classic::Rect(0, top, client.right, top + lineHeight), format, enabled);
        top += lineHeight;
    }
}

LRESULT StaticWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        States::Add(hwnd);
        return 0;
    }
    StaticState* state = States::Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_NCDESTROY:
        States::Remove(hwnd);
        return 0;

    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;

    case WM_ERASEBKGND:
        return 1;  // painting covers every pixel

    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        controls::Redraw(hwnd);
        return result;
    }

    case WM_ENABLE:
        controls::Redraw(hwnd);
        return 0;

    case WM_SETFONT:
        state->font = (HFONT)wParam;
        if (lParam) controls::Redraw(hwnd);
        return 0;

    case WM_GETFONT:
        return (LRESULT)state->font;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

namespace controls {

void RegisterStaticClass() {
    States::Clear();
    RegisterBuiltInClass(WC_STATICA, StaticWindowProcedure);
}

}  // namespace controls
