// Playing without a mouse: a cursor on the board that the arrow keys move, with
// Space clearing the cell under it and F (or Insert) flagging it. Nothing of it
// shows or acts until the first such key of a game.
#pragma once

#include "platform/platform.h"

extern bool cursorshown;  // whether the cursor is on the board
extern int cursorx;       // the cursor's cell, also while it is hidden
extern int cursory;
extern int keypaint;      // the cell state the last Space or F left, -1 for none

// A key pressed in the main window (WM_KEYDOWN): the cursor keys while a game is
// in play; every other key is left alone.
void boardkey(WPARAM key, LPARAM flags);
// The message loop's step before the accelerators: while a game is in play, the
// board's keys go to the main window, also when a window inside it has the focus.
void takeboardkeys(MSG* msg);
// Draws the cursor over its cell when it is shown; the board's painting calls it last.
void paintcursor(HDC dc);

// Takes the cursor off the board, and forgets what Shift would paint.
void hidecursor();
// A press of the mouse on the board: the cursor hides, and the next cursor key
// brings it back on the pressed cell (when that cell is on the board).
void cursorclicked(int x, int y);
// A new board: no cursor, and the next cursor key shows it on the top-left cell.
void resetcursor();
