// The rules of the game. Every change a player makes to a cell goes through
// setblock, which runs the loss rule, the count and the win rule in that order.
#pragma once

#include "platform/platform.h"

void setblock(int x, int y, int state);
void flagbutton(int x, int y);  // covered -> flag -> (question mark) -> covered
void clearcell(int x, int y);   // clears a covered or question-marked cell; a flag protects
// Whether a drag painting `state` changes cell (x, y): covered and question-marked
// cells take any state, flags only "covered".
bool dragpaints(int x, int y, int state);
void checkblock(int x, int y);  // the loss rule, for a cell just set to cleared
void countmines();              // mines left, the face, and the auto-finish
void checkpattern();            // the win rule

// The new-game button's faces, and putting one on it.
enum { FACE_NORMAL = 0, FACE_WON = 1, FACE_LOST = 2, FACE_ALLFLAGS = 3 };
void showface(int face);

// Whether (x, y) is a cell of the current board.
bool onboard(int x, int y);
// Asks the board window to repaint one cell, background first.
void repaintcell(int x, int y);
// Sets the clock from the milliseconds since the game began: whole seconds shown
// (at most 999), hundredths and the check value; `clock` repaints.
void settime(HWND clock, DWORD elapsed);
