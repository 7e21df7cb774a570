#include "ui/keyboard.h"

#include "puzzle/board.h"
#include "ui/cellactions.h"
#include "ui/graphics.h"
#include "ui/windows.h"

bool cursorshown = false;
int cursorx = 0;
int cursory = 0;
int keypaint = -1;

void resetcursor() {
    cursorshown = false;
    cursorx = 0;
    cursory = 0;
    keypaint = -1;
}

void hidecursor() {
    keypaint = -1;
    if (!cursorshown) return;
    cursorshown = false;
    repaintcell(cursorx, cursory);
}

void cursorclicked(int x, int y) {
    hidecursor();
    if (!onboard(x, y)) return;
    cursorx = x;
    cursory = y;
}

static void showcursor() {
    cursorshown = true;
    repaintcell(cursorx, cursory);
}

static int towards(int from, int to) {
    return from < to ? 1 : from > to ? -1 : 0;
}

// Shift held while moving paints what the last Space or F left onto each cell the
// cursor enters, as a drag does. Space only ever leaves "cleared" and F never
// does, so the clearing key never paints a flag and the flagging key never clears.
static void paintunder(int x, int y) {
    if (keypaint != -1 && dragpaints(x, y, keypaint)) setblock(x, y, keypaint);
}

// One cell at a time, so that Shift paints every cell on the way. A painted mine
// ends the game, and the cursor with it. Only the cell it left and the cell it
// reached are repainted: the old one on its own first, or the two requests would
// merge into one rectangle over every cell between them.
static void movecursor(int tox, int toy, bool painting) {
    const int fromx = cursorx, fromy = cursory;
    while (cursorx != tox || cursory != toy) {
        cursorx += towards(cursorx, tox);
        cursory += towards(cursory, toy);
        if (painting) paintunder(cursorx, cursory);
        if (!cursorshown) break;
    }
    repaintcell(fromx, fromy);
    if (!cursorshown) return;
    UpdateWindow(gamewnd);
    repaintcell(cursorx, cursory);
}

// Where a movement key sends the cursor: one cell, or with Ctrl to that edge;
// Home and End to the row's first and last cell.
static POINT destination(WPARAM key, bool control) {
    POINT to = {cursorx, cursory};
    switch (key) {
    case VK_LEFT:
        to.x = control ? 0 : cursorx - 1;
        break;
    case VK_RIGHT:
        to.x = control ? xblocks - 1 : cursorx + 1;
        break;
    case VK_UP:
        to.y = control ? 0 : cursory - 1;
        break;
    case VK_DOWN:
        to.y = control ? yblocks - 1 : cursory + 1;
        break;
    case VK_HOME:
        to.x = 0;
        break;
    case VK_END:
        to.x = xblocks - 1;
        break;
    default:
        break;
    }
    if (!onboard(to.x, to.y)) return POINT{cursorx, cursory};  // the edges stop it
    return to;
}

// Space clears and F flags, whatever the mouse buttons are swapped to. What the
// action left is what Shift paints next, as a press leaves it for a drag.
static void cellkey(bool clearing) {
    drawstate = -1;
    if (clearing) {
        clearcell(cursorx, cursory);
    } else {
        flagbutton(cursorx, cursory);
    }
    if (cursorshown) keypaint = drawstate;
}

static bool movementkey(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
}

static bool actionkey(WPARAM key) {
    return key == VK_SPACE || key == 'F' || key == VK_INSERT;
}

// A press on the face button gives it the focus, and a press that ends outside it
// (no click, so no new game) leaves the focus there: Space would then press the
// face and end the game in play, and the arrows would do nothing. No other window
// inside the main window takes the focus, and dialogs are windows of their own.
void takeboardkeys(MSG* msg) {
    if (!playing || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)) return;
    if (!movementkey(msg->wParam) && !actionkey(msg->wParam)) return;
    if (IsChild(mainwnd, msg->hwnd)) msg->hwnd = mainwnd;
}

void boardkey(WPARAM key, LPARAM flags) {
    // Between games (and while a new board is being repaired) there is nothing to play.
    if (!playing || !IsWindow(gamewnd)) return;
    if (!movementkey(key) && !actionkey(key)) return;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool repeated = (flags & (1L << 30)) != 0;

    // The first cursor key only shows where the cursor stands.
    if (!cursorshown) {
        if (!repeated && !(actionkey(key) && control)) showcursor();
        return;
    }
    if (movementkey(key)) {
        POINT to = destination(key, control);
        movecursor(to.x, to.y, shift);
        return;
    }
    // A held key acts once: holding F must not cycle the flag round and round.
    if (repeated || control) return;
    cellkey(key == VK_SPACE);
}

// A two-pixel frame just inside the cell, in black and white dashes, so that it
// shows on raised, flat, white and red cells alike. It starts one pixel in, past
// the dark line along a flat cell's top and left, and runs to the cell's last pixel.
void paintcursor(HDC dc) {
    if (!cursorshown) return;
    const int size = blocksize - 1;
    const int L = cursorx * blocksize + 1;
    const int T = cursory * blocksize + 1;
    for (int i = 0; i < size; i += 2) {
        for (int j = 0; j < size; j += 2) {
            bool inside = i >= 2 && j >= 2 && i + 2 <= size - 2 && j + 2 <= size - 2;
            if (inside) continue;
            HBRUSH dash = (i / 2 + j / 2) % 2 == 0 ? blackbrush : whitebrush;
            int right = i + 2 < size ? i + 2 : size;
            int bottom = j + 2 < size ? j + 2 : size;
            fill(dc, L + i, T + j, L + right, T + bottom, dash);
        }
    }
}
