// The uniqueness repair: finds four equal rectangles whose contents could be
// exchanged in pairs without changing any clue, and moves mines until no such
// exchange of the recognised kind is left.
#pragma once

#include "platform/platform.h"

extern int tempbl[100][100];  // scratch board of testswap
extern int numlist[50];       // run list of a line of the board
extern int numlist2[50];      // run list of the same line of tempbl
extern int cancel;            // set by the progress dialog's Cancel; stops the search
extern HWND progdlg;          // the progress dialog, while the repair runs

// The four things the repair needs from its progress dialog. The game installs
// the real dialog; tests install recorders. With no seam installed, or for a
// member left null, the operation does nothing. The seam is copied, so it may be
// a temporary.
struct RepairProgress {
    void (*open)();              // create and show the dialog (sets progdlg)
    void (*setbar)(int position);  // 0 to 100; repaint at once
    void (*dispatchone)();       // dispatch one pending window event, if any
    void (*close)();             // destroy the dialog (does nothing when already gone)
};
void setrepairprogress(const RepairProgress* progress);  // nullptr: the default

// Boards hold 1 for a mine and 0 for an empty cell; the search reads any value
// but 1 as empty.
bool fixambiguities(int width, int height, int board[100][100]);
void makexlist(int y, int board[100][100], int n, int list[50]);
void makeylist(int x, int board[100][100], int n, int list[50]);
bool blankblock(int x, int y, int w, int h, int board[100][100]);
bool equalblocks(int xa, int ya, int xb, int yb, int w, int h, int board[100][100]);
bool touchblack(int xa, int ya, int xb, int yb, int w, int h, int board[100][100], int width, int height);
bool testswap(int x, int y, int x2, int y2, int w, int h, int board[100][100], int width, int height);
void fix(int x, int y, int x2, int y2, int w, int h, int board[100][100]);
