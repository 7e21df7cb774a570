#include "ui/layout.h"

#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "ui/windows.h"

static int width(const RECT& r) { return r.right - r.left; }
static int height(const RECT& r) { return r.bottom - r.top; }

void sizewindows() {
    const int B = blocksize;
    const int X = xblocks;
    const int Y = yblocks;
    const int P = vclues.maxclues;  // the deepest row clue: the row strip's width in cells
    const int Q = hclues.maxclues;  // the deepest column clue: the column strip's height in cells

    RECT outer = {0, 0, 0, 0};
    RECT client = {0, 0, 0, 0};
    GetWindowRect(mainwnd, &outer);
    GetClientRect(mainwnd, &client);
    int framewidth = width(outer) - width(client);
    int frameheight = height(outer) - height(client);  // caption, menu bar and borders

    int W = (P + X) * B + framewidth + 11;
    if (W < 150) W = 150;
    int H = (Q + Y) * B + frameheight + 59;
    SetWindowPos(mainwnd, HWND_TOP, 0, 0, W, H, SWP_NOMOVE);

    // The new width may have made the menu bar wrap onto another number of lines:
    // correct the height once.
    GetWindowRect(mainwnd, &outer);
    GetClientRect(mainwnd, &client);
    frameheight = height(outer) - height(client);
    if (height(client) != (Q + Y) * B + 59) {
        SetWindowPos(mainwnd, HWND_TOP, 0, 0, W, (Q + Y) * B + frameheight + 59, SWP_NOMOVE);
        GetWindowRect(mainwnd, &outer);
        GetClientRect(mainwnd, &client);
    }
    const int CW = width(client);
    const int CH = height(client);

    // backwnd and statuswnd reach past the client area's edge; the excess is clipped.
    MoveWindow(backwnd, 3, 50, CW, CH, TRUE);
    MoveWindow(statuswnd, 3, 3, CW, 50, TRUE);
    MoveWindow(mineswnd, 13, 12, 41, 25, TRUE);
    MoveWindow(timerwnd, CW - 57, 12, 41, 25, TRUE);
    MoveWindow(gamebutton, CW / 2 - 14, 12, 25, 25, TRUE);
    MoveWindow(gamewnd, 4, 3, X * B + 1, Y * B + 1, TRUE);
    MoveWindow(vclues.cluewnd, X * B + 7, 4, P * B, Y * B, TRUE);
    MoveWindow(hclues.cluewnd, 4, Y * B + 7, X * B, Q * B, TRUE);
    MoveWindow(vclues.clueviewwnd, 0, 0, P * B, Y * B, TRUE);
    MoveWindow(hclues.clueviewwnd, 0, 0, X * B, Q * B, TRUE);
    MoveWindow(vclues.cluedispwnd, 0, 0, P * B, Y * B, TRUE);
    MoveWindow(hclues.cluedispwnd, 0, 0, X * B, Q * B, TRUE);
    MoveWindow(gridwnd, 0, 0, X * B + 6, Y * B + 6, TRUE);

    RECT grid = {0, 0, 0, 0};
    GetClientRect(gridwnd, &grid);
    MoveWindow(viewwnd, 0, 0, width(grid), height(grid), TRUE);
}
