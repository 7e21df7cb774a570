// The two clue strips: the row clues right of the board ("V") and the column clues
// below it ("H"). Each strip is an outer window, a plain view window and a display
// window that lays out, paints and ticks the numbers.
#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "ui/graphics.h"
#include "ui/procedures.h"

// The view and display windows, created hidden and then shown.
static void createstrip(HWND outer, CLUEPANEL* panel, LPCSTR displayclass) {
    panel->clueviewwnd = CreateWindowExA(0, "General Window", "", WS_CHILD, 0, 0, 0, 0, outer, nullptr, hinst, nullptr);
    ShowWindow(panel->clueviewwnd, SW_SHOW);
    panel->cluedispwnd =
        CreateWindowExA(0, displayclass, "", WS_CHILD, 0, 0, 0, 0, panel->clueviewwnd, nullptr, hinst, nullptr);
    ShowWindow(panel->cluedispwnd, SW_SHOW);
}

LRESULT VClueWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createstrip(hwnd, &vclues, "V Cluedisp Window");
        return 0;
    case WM_SIZE:
        MoveWindow(vclues.cluedispwnd, 0, 0, vclues.maxextent, yblocks * blocksize - 1, TRUE);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT HClueWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createstrip(hwnd, &hclues, "H Cluedisp Window");
        return 0;
    case WM_SIZE:
        MoveWindow(hclues.cluedispwnd, 0, 0, xblocks * blocksize - 1, hclues.maxextent, TRUE);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Each number stands in the top-left B-1 by B-1 pixels of its B by B square; a
// row's numbers run to the right, a column's downward. The window's own size
// plays no part.
static void layoutclues(CLUEPANEL* panel, int lines, bool rows) {
    const int B = blocksize;
    panel->maxextent = 0;
    for (int L = 0; L < lines; L++) {
        CLUELINE& line = panel->line[L];
        int pos = 0;
        for (int k = 0; k < line.numclues; k++) {
            RECT& r = line.clue[k].rect;
            if (rows) {
                r = {pos, L * B, pos + B - 1, (L + 1) * B - 1};
            } else {
                r = {L * B, pos, (L + 1) * B - 1, pos + B - 1};
            }
            pos += B;
        }
        line.extent = pos;
        if (line.extent > panel->maxextent) panel->maxextent = line.extent;
    }
}

static void paintclues(HWND hwnd, CLUEPANEL* panel, int lines) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SelectObject(dc, blocksize > 18 ? cluefont : cluefont2);
    SetBkMode(dc, TRANSPARENT);
    for (int L = 0; L < lines; L++) {
        CLUELINE& line = panel->line[L];
        for (int k = 0; k < line.numclues; k++) {
            CLUE& clue = line.clue[k];
            FillRect(dc, &clue.rect, clue.ticked ? dgreybrush : greybrush);
            RECT text = {clue.rect.left + 1, clue.rect.top + 1, clue.rect.right, clue.rect.bottom};
            DrawTextA(dc, int2txt(clue.num).c_str(), -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
    }
    EndPaint(hwnd, &ps);
}

static bool inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A click ticks or unticks the number under it: the player's private note.
static void tickclue(HWND hwnd, CLUEPANEL* panel, int lines, LPARAM lParam) {
    drawstate = 0;  // a drag from here onto the board uncovers flags and marks
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);
    for (int L = 0; L < lines; L++) {
        CLUELINE& line = panel->line[L];
        for (int k = 0; k < line.numclues; k++) {
            CLUE& clue = line.clue[k];
            if (inside(clue.rect, x, y)) {
                clue.ticked = clue.ticked ? 0 : 1;
                InvalidateRect(hwnd, &clue.rect, TRUE);
            }
        }
    }
}

LRESULT VClueDispWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        layoutclues(&vclues, yblocks, true);
        return 0;
    case WM_PAINT:
        paintclues(hwnd, &vclues, yblocks);
        return 0;
    case WM_LBUTTONDOWN:
        tickclue(hwnd, &vclues, yblocks, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT HClueDispWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        layoutclues(&hclues, xblocks, false);
        return 0;
    case WM_PAINT:
        paintclues(hwnd, &hclues, xblocks);
        return 0;
    case WM_LBUTTONDOWN:
        tickclue(hwnd, &hclues, xblocks, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
