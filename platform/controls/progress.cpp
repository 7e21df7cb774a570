// "msctls_progress32": a bar in a thin sunken frame whose filled part grows with
// the position. Smooth bars fill one solid run; the others fill in blocks.
#include "platform/controls/classes.h"
#include "platform/controls/classic.h"

using classic::Role;

namespace {

struct ProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
};

using States = controls::WindowStates<ProgressState>;

int Clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

// Moves the bar and repaints it when that changes what it shows; returns the
// previous position.
LRESULT MoveTo(HWND hwnd, ProgressState& state, long long position) {
    int previous = state.position;
    if (position < state.low) position = state.low;
    if (position > state.high) position = state.high;
    state.position = (int)position;
    if (state.position != previous) controls::Redraw(hwnd);
    return previous;
}

void Paint(HWND hwnd, const ProgressState& state, bool smooth) {
    classic::Painting painting(hwnd);
    HDC dc = painting.dc();
    if (!dc) return;
    RECT client = classic::ClientRect(hwnd);
    classic::Fill(dc, client, Role::Face);
    classic::Ring(dc, client, Role::Shadow, Role::Highlight);
    // One pixel of face colour stays between the frame and the bar.
    RECT track = classic::Deflate(client, 2);
    int room = track.right - track.left;
    int span = state.high - state.low;
    int filled = span > 0 && room > 0 ? (int)((long long)(state.position - state.low) * room / span) : 0;
    if (smooth) {
        classic::Fill(dc, classic::Rect(track.left, track.top, track.left + filled, track.bottom), Role::Selection);
        return;
    }
    int block = (track.bottom - track.top) * 2 / 3;
    if (block < 2) block = 2;
    int end = track.left + filled;
    for (int x = track.left; x < end; x += block + 2) {
        int right = x + block < end ? x + block : end;
        classic::Fill(dc, classic::Rect(x, track.top, right, track.bottom), Role::Selection);
    }
}

LRESULT ProgressWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        States::Add(hwnd);
        return 0;
    }
    ProgressState* state = States::Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_NCDESTROY:
        States::Remove(hwnd);
        return 0;

    case WM_PAINT:
        Paint(hwnd, *state, (controls::StyleOf(hwnd) & PBS_SMOOTH) != 0);
        return 0;

    case WM_ERASEBKGND:
        return 1;  // painting covers every pixel

    case PBM_SETRANGE: {
        int low = LOWORD(lParam);
        int high = HIWORD(lParam);
        if (high < low) return 0;  // an upside-down range is refused; the old one stays
        LRESULT previous = MAKELONG(state->low, state->high);
        state->low = low;
        state->high = high;
        state->position = Clamp(state->position, low, high);
        controls::Redraw(hwnd);
        return previous;
    }

    case PBM_SETPOS:
        return MoveTo(hwnd, *state, (int)wParam);

    case PBM_DELTAPOS:
        return MoveTo(hwnd, *state, (long long)state->position + (int)wParam);

    case PBM_GETPOS:
        return state->position;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

namespace controls {

void RegisterProgressClass() {
    States::Clear();
    RegisterBuiltInClass(PROGRESS_CLASSA, ProgressWindowProcedure);
}

}  // namespace controls
