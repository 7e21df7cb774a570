/*
 * Carries out the game's rules whenever a cell changes. flagbutton and clearcell pick the next
 * state from the current one and hand it to setblock. setblock stores the state, repaints the
 * cell, and then runs checkblock for a loss, countmines for the counter, the face and the
 * automatic finish, and checkpattern for a win. They share block (what the player sees) with
 * realblock (where the mines are), along with playing, minesleft, exactmines and drawstate. Either
 * ending clears playing, which stops checkpattern and the face changes.
 */
#include "ui/cellactions.h"

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "records/upload.h"
#include "ui/dialogs.h"
#include "ui/graphics.h"
#include "ui/keyboard.h"
#include "ui/windows.h"

void showface(int face) {
    SendMessageA(gamebutton, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)facepic[face]);
}

bool onboard(int x, int y) {
    return x >= 0 && y >= 0 && x < xblocks && y < yblocks;
}

void repaintcell(int x, int y) {
    RECT cell = {x * blocksize, y * blocksize, (x + 1) * blocksize, (y + 1) * blocksize};
    InvalidateRect(gamewnd, &cell, TRUE);
}

void setblock(int x, int y, int state) {
    // An unchanged state returns before drawstate is touched. A press that changes nothing
    // therefore leaves drawstate at the -1 that press set, and no drag follows.
    if (!onboard(x, y) || block[x][y] == state) return;
    block[x][y] = state;
    repaintcell(x, y);
    checkblock(x, y);
    countmines();
    checkpattern();
    // The state the press just set becomes the one that dragging paints.
    drawstate = state;
}

void flagbutton(int x, int y) {
    if (!onboard(x, y)) return;
    switch (block[x][y]) {
    case CELL_COVERED:
        setblock(x, y, CELL_FLAGGED);
        break;
    case CELL_FLAGGED:
        // A flag turns into a question mark when they are in use, and otherwise goes straight back
        // to covered.
        setblock(x, y, useqmarks ? CELL_QMARK : CELL_COVERED);
        break;
    case CELL_QMARK:
        setblock(x, y, CELL_COVERED);
        break;
    default:
        break;  // cleared cells and the marks of a lost game stay as they are
    }
}

void clearcell(int x, int y) {
    if (!onboard(x, y)) return;
    if (block[x][y] == CELL_COVERED || block[x][y] == CELL_QMARK) setblock(x, y, CELL_CLEARED);
}

bool dragpaints(int x, int y, int state) {
    if (!onboard(x, y)) return false;
    int cell = block[x][y];
    // A drag can take a flag off, but it never clears a flag and never paints over cleared cells
    // or a lost game's marks.
    return cell == CELL_COVERED || cell == CELL_QMARK || (cell == CELL_FLAGGED && state == CELL_COVERED);
}

void checkblock(int x, int y) {
    // Only a cleared cell with a mine under it loses the game.
    if (!onboard(x, y) || block[x][y] != CELL_CLEARED || realblock[x][y] == 0) return;

    // The cell is set to exploded before the sweep, and the sweep touches only covered and flagged
    // cells, so the exploded cell keeps its look.
    block[x][y] = CELL_EXPLODED;
    repaintcell(x, y);
    for (int i = 0; i < xblocks; i++) {
        for (int j = 0; j < yblocks; j++) {
            if (block[i][j] == CELL_COVERED && realblock[i][j] != 0) {
                block[i][j] = CELL_MINESHOWN;
                repaintcell(i, j);
            } else if (block[i][j] == CELL_FLAGGED && realblock[i][j] == 0) {
                block[i][j] = CELL_WRONGFLAG;
                repaintcell(i, j);
            }
        }
    }
    InvalidateRect(gamewnd, nullptr, TRUE);
    playing = false;  // also stops the clock
    hidecursor();
    showface(FACE_LOST);
}

void countmines() {
    int before = minesleft;
    int flags = 0;
    int cleared = 0;
    mines = 0;
    for (int x = 0; x < xblocks; x++) {
        for (int y = 0; y < yblocks; y++) {
            if (realblock[x][y] == 1) mines++;
            if (block[x][y] == CELL_FLAGGED) flags++;
            if (block[x][y] == CELL_CLEARED) cleared++;
        }
    }
    // Too many flags make this negative until the clamp below.
    minesleft = mines - flags;

    // The face follows the count while a game runs; after a loss the lost face stays.
    if (minesleft == 0) {
        // exactmines records that the all-flags face is showing. The normal face then returns only
        // once, when the count leaves zero.
        exactmines = true;
        if (playing) showface(FACE_ALLFLAGS);
    } else if (exactmines) {
        exactmines = false;
        if (playing) showface(FACE_NORMAL);
    }
    if (minesleft < 0) minesleft = 0;  // after the test above: too many flags are never exact
    if (minesleft != before) InvalidateRect(mineswnd, nullptr, TRUE);

    // Every cell without a mine is cleared: the game flags the mines itself.
    if (mines + cleared == xblocks * yblocks) {
        for (int x = 0; x < xblocks; x++) {
            for (int y = 0; y < yblocks; y++) {
                if (realblock[x][y] == 1) block[x][y] = CELL_FLAGGED;
            }
        }
        InvalidateRect(gamewnd, nullptr, TRUE);
        minesleft = 0;
        InvalidateRect(mineswnd, nullptr, TRUE);
        checkpattern();
    }
}

void settime(HWND clock, DWORD elapsed) {
    // acctime is in hundredths. For 1234567 ms, acctime is 123456 and disptime 1234, which is then
    // capped at 999.
    acctime = elapsed / 10;
    disptime = elapsed / 1000;
    if (disptime > 999) disptime = 999;
    timecheck = maketimecheck(disptime);
    InvalidateRect(clock, nullptr, TRUE);
}

void checkpattern() {
    if (!playing) return;
    // The clock is read before the scan, so the time is that of the winning move.
    DWORD now = GetTickCount();
    for (int x = 0; x < xblocks; x++) {
        for (int y = 0; y < yblocks; y++) {
            // Each shown state is compared with 2 minus the mine value, so mine cells and empty
            // cells each need one particular state. The first cell that differs ends the check.
            if (block[x][y] != 2 - realblock[x][y]) return;
        }
    }

    playing = false;
    hidecursor();
    settime(timerwnd, now - starttime);  // unsigned: right across a wrap of the tick count
    showface(FACE_WON);

    if (showhundredths) showexacttime();
    // Only a time strictly below the first entry of this level's table gets in, so ties are not
    // recorded.
    if ((int)disptime < hiscore[level][0].seconds) inserthiscore(lastname, (int)disptime, level);
}
