// The rules of the game. Every change a player makes to a cell goes through
// setblock, which runs the loss rule, the count and the win rule in that order.
#pragma once

void setblock(int x, int y, int state);
void flagbutton(int x, int y);  // covered -> flag -> (question mark) -> covered
void checkblock(int x, int y);  // the loss rule, for a cell just set to cleared
void countmines();              // mines left, the face, and the auto-finish
void checkpattern();            // the win rule

// Whether (x, y) is a cell of the current board.
bool onboard(int x, int y);
// Asks the board window to repaint one cell, background first.
void repaintcell(int x, int y);
