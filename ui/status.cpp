// The status strip across the top: the mines-left counter, the new-game button
// with the face, and the clock.
#include "puzzle/board.h"
#include "records/upload.h"
#include "resources/resources.h"
#include "ui/cellactions.h"
#include "ui/graphics.h"
#include "ui/procedures.h"
#include "ui/windows.h"

static HWND createdisplay(LPCSTR classname, HWND strip) {
    return CreateWindowExA(0, classname, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, strip, nullptr, hinst, nullptr);
}

// A sunken groove around the three displays and the button.
static void paintgroove(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const int W = client.right;
    fill(dc, 6, 6, W - 9, 8, dgreybrush);
    fill(dc, 6, 6, 8, 42, dgreybrush);
    fill(dc, 7, 41, W - 8, 43, whitebrush);
    fill(dc, W - 10, 7, W - 8, 42, whitebrush);
    SetPixel(dc, 7, 41, RGB(212, 208, 200));
    SetPixel(dc, W - 10, 7, RGB(212, 208, 200));
    EndPaint(hwnd, &ps);
}

// With as many flags as mines, the face clears every cell still covered; the win
// or loss follows from what the flags hid. Any other click starts a new game.
static void facebutton() {
    if (exactmines && playing) {
        for (int x = 0; x < xblocks; x++) {
            for (int y = 0; y < yblocks; y++) {
                if (block[x][y] != CELL_COVERED) continue;
                block[x][y] = CELL_CLEARED;
                repaintcell(x, y);
                checkblock(x, y);
            }
        }
        checkpattern();
    } else {
        SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
        showface(FACE_NORMAL);
    }
}

LRESULT StatusWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        timerwnd = createdisplay("Timer Window", hwnd);
        mineswnd = createdisplay("Mines Window", hwnd);
        gamebutton = CreateWindowExA(0, WC_BUTTONA, "New", WS_CHILD | WS_VISIBLE | BS_BITMAP, 0, 0, 0, 0, hwnd,
                                     (HMENU)(UINT_PTR)IDC_GAMEBUTTON, hinst, nullptr);
        SendMessageA(gamebutton, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)facepic[0]);
        return 0;
    case WM_PAINT:
        paintgroove(hwnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_GAMEBUTTON && HIWORD(wParam) == BN_CLICKED) facebutton();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// A sunken bevel and three digits, leading zeros shown.
static void paintdigits(HWND hwnd, int value) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    fill(dc, 0, 0, 40, 1, dgreybrush);
    fill(dc, 0, 0, 1, 24, dgreybrush);
    fill(dc, 1, 24, 42, 25, whitebrush);
    fill(dc, 40, 1, 41, 25, whitebrush);
    showbitmap(dc, numpic[(value / 100) % 10], 1, 1, 13, 23);
    showbitmap(dc, numpic[(value / 10) % 10], 14, 1, 13, 23);
    showbitmap(dc, numpic[value % 10], 27, 1, 13, 23);
    EndPaint(hwnd, &ps);
}

// The clock counts whole seconds from the tick count, not from the number of
// timer messages, so a late or lost tick costs no time.
static void clocktick(HWND hwnd) {
    if (!playing) return;
    DWORD elapsed = GetTickCount() - starttime;  // unsigned: right across a wrap
    if (elapsed / 1000 == disptime) return;
    settime(hwnd, elapsed);
}

LRESULT TimerWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        starttime = GetTickCount();
        SetTimer(hwnd, IDT_CLOCK, 1000, nullptr);
        disptime = 0;
        acctime = 0;
        timecheck = maketimecheck(disptime);
        return 0;
    case WM_TIMER:
        clocktick(hwnd);
        return 0;
    case WM_PAINT:
        paintdigits(hwnd, (int)disptime);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT MinesWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        starttime = GetTickCount();  // the counter is made just after the clock: the game counts from here
        countmines();
        return 0;
    case WM_PAINT:
        paintdigits(hwnd, minesleft);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
