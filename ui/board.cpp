// The board: its frame ("Grid Window") and the board window itself ("Game Window"),
// which turns presses and drags into cell actions and paints every cell from its
// state.
#include "puzzle/board.h"
#include "ui/cellactions.h"
#include "ui/graphics.h"
#include "ui/keyboard.h"
#include "ui/procedures.h"
#include "ui/windows.h"

LRESULT GridWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        viewwnd = CreateWindowExA(0, "General Window", "", WS_CHILD, 0, 0, 0, 0, hwnd, nullptr, hinst, nullptr);
        ShowWindow(viewwnd, SW_SHOW);
        gamewnd = CreateWindowExA(0, "Game Window", "", WS_CHILD, 0, 0, xblocks * blocksize + 1,
                                  yblocks * blocksize + 1, viewwnd, nullptr, hinst, nullptr);
        ShowWindow(gamewnd, SW_SHOW);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

static bool clearingbutton(UINT message) {
    bool left = message == WM_LBUTTONDOWN;
    return buttonswap ? !left : left;
}

// A press acts at once; the release does nothing.
static void press(UINT message, LPARAM lParam) {
    if (!playing) return;
    drawstate = -1;
    int x = LOWORD(lParam) / blocksize;
    int y = HIWORD(lParam) / blocksize;
    cursorclicked(x, y);
    if (!onboard(x, y)) return;  // the closing grid line lies past the last cell
    if (clearingbutton(message)) {
        clearcell(x, y);
    } else {
        flagbutton(x, y);
    }
}

// Moving with one button held paints the state the press left in drawstate.
static void dragstep(WPARAM wParam, LPARAM lParam) {
    if (!playing || !allowdragging || drawstate == -1) return;

    // Shift, Ctrl or a second button stop the painting.
    DWORD keys = wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    if (keys != MK_LBUTTON && keys != MK_RBUTTON && keys != MK_MBUTTON) return;

    int X = LOWORD(lParam);
    int Y = HIWORD(lParam);
    if (X % blocksize == 0 || Y % blocksize == 0) return;  // on a grid line

    // The clearing button never paints a flag and the flagging button never clears.
    DWORD clearing = buttonswap ? MK_RBUTTON : MK_LBUTTON;
    DWORD flagging = buttonswap ? MK_LBUTTON : MK_RBUTTON;
    if (keys == clearing && drawstate == CELL_FLAGGED) return;
    if (keys == flagging && drawstate == CELL_CLEARED) return;

    int x = X / blocksize;
    int y = Y / blocksize;
    if (dragpaints(x, y, drawstate)) setblock(x, y, drawstate);
}

// Light top and left edges (the white window background left unpainted), dark
// bottom and right edges, and a grey diagonal where the two meet.
static void raisedcell(HDC dc, int L, int T, int s) {
    fill(dc, L + 1, T + s - 1, L + s, T + s, dgreybrush);
    fill(dc, L + s - 1, T + 1, L + s, T + s, dgreybrush);
    fill(dc, L + 2, T + 2, L + s, T + s, dgreybrush);
    fill(dc, L + 2, T + 2, L + s - 2, T + s - 2, greybrush);
    SelectObject(dc, greypen);
    MoveToEx(dc, L, T + s - 1, nullptr);
    LineTo(dc, L + s, T - 1);
    SelectObject(dc, blackpen);
}

// A one-pixel dark line along the top and left around the face.
static void flatcell(HDC dc, int L, int T, int s, HBRUSH face) {
    fill(dc, L, T, L + s, T + s, dgreybrush);
    fill(dc, L + 1, T + 1, L + s, T + s, face);
}

static void paintcell(HDC dc, int x, int y) {
    const int s = blocksize;
    const int L = x * s;
    const int T = y * s;
    switch (block[x][y]) {
    case CELL_COVERED:
        raisedcell(dc, L, T, s);
        break;
    case CELL_FLAGGED:
        raisedcell(dc, L, T, s);
        showbitmap(dc, blpic[0], L + (s - 7) / 2, T + (s - 9) / 2, 8, 10);
        break;
    case CELL_CLEARED:
        flatcell(dc, L, T, s, colourblanks ? whitebrush : greybrush);
        break;
    case CELL_MINESHOWN:
        flatcell(dc, L, T, s, greybrush);
        showbitmap(dc, minepic, L + (s - 11) / 2, T + (s - 11) / 2, 13, 13);
        break;
    case CELL_WRONGFLAG:
        raisedcell(dc, L, T, s);
        showbitmap(dc, noflagpic, L + (s - 13) / 2, T + (s - 13) / 2, 15, 14);
        break;
    case CELL_QMARK:
        raisedcell(dc, L, T, s);
        showbitmap(dc, qmarkpic, L + (s - 5) / 2, T + (s - 9) / 2, 6, 10);
        break;
    case CELL_EXPLODED:
        flatcell(dc, L, T, s, redbrush);
        showbitmap(dc, minepic2, L + (s - 11) / 2, T + (s - 11) / 2, 13, 13);
        break;
    default:
        break;
    }
}

// A line along the last pixel of every fifth cell; thickgrid widens it by the
// first pixel of the next. Beginner's small board needs none.
static void guidelines(HDC dc) {
    if (level <= 0) return;
    const int s = blocksize;
    SelectObject(dc, blackpen);
    for (int i = 5; i < xblocks; i += 5) {
        if (thickgrid) {
            MoveToEx(dc, i * s, 0, nullptr);
            LineTo(dc, i * s, yblocks * s);
        }
        MoveToEx(dc, i * s - 1, 0, nullptr);
        LineTo(dc, i * s - 1, yblocks * s);
    }
    for (int j = 5; j < yblocks; j += 5) {
        if (thickgrid) {
            MoveToEx(dc, 0, j * s, nullptr);
            LineTo(dc, xblocks * s, j * s);
        }
        MoveToEx(dc, 0, j * s - 1, nullptr);
        LineTo(dc, xblocks * s, j * s - 1);
    }
}

static void paintboard(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (int x = 0; x < xblocks; x++) {
        for (int y = 0; y < yblocks; y++) paintcell(dc, x, y);
    }
    guidelines(dc);
    paintcursor(dc);
    EndPaint(hwnd, &ps);
}

LRESULT GameWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        resetcursor();  // a new board: the keys start again from the top-left cell
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        press(message, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        hidecursor();  // the middle button has no action of its own, but it is a press
        return 0;
    case WM_MOUSEMOVE:
        dragstep(wParam, lParam);
        return 0;
    case WM_PAINT:
        paintboard(hwnd);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
