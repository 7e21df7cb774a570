// The one game that exists at any time: the solution, the cell states the player
// sees, the game state and the options. Every part of the program reads and
// writes these globals directly.
#pragma once

#include "platform/platform.h"

// Cell states held in `block`.
enum {
    CELL_COVERED = 0,
    CELL_FLAGGED = 1,
    CELL_CLEARED = 2,
    CELL_MINESHOWN = 3,  // a covered mine, shown after a loss
    CELL_WRONGFLAG = 4,  // a flag on a cell without a mine, after a loss
    CELL_QMARK = 5,
    CELL_EXPLODED = 6,   // the mine that was cleared
};

// Boards are indexed [x][y]: x the column from the left, y the row from the top.
extern int realblock[100][100];  // the solution: 1 = mine
extern int block[100][100];      // cell states

extern int level;        // 0 Beginner, 1 Intermediate, 2 Expert
extern int xblocks;
extern int yblocks;
extern int mines;
extern int blocksize;    // cell edge in pixels
extern bool playing;
extern int minesleft;
extern bool exactmines;
extern int drawstate;    // the cell state a drag paints, -1 for none
extern DWORD starttime;  // tick count at which the clock started
extern DWORD disptime;   // whole seconds shown, capped at 999
extern DWORD acctime;    // hundredths of a second, not capped
extern int timecheck;    // integrity value of disptime
extern char lastname[30];  // at most 29 characters

// Options, each 0 or 1.
extern int buttonswap;
extern int useqmarks;
extern int showhundredths;
extern int colourblanks;
extern int thickgrid;
extern int allowdragging;
extern int upload;

// From `level`: xblocks, yblocks and mines by the level table, then blocksize.
void setstage();
// The cell edge in pixels for a board of this size: 19, or 17 from 31 columns or
// 21 rows up.
int blocksizefor(int columns, int rows);
// Lays `mines` mines at random in realblock, seeding the game's generator (puzzle/random.h) from GetTickCount().
void initgrid();
// Sets every entry of `block` to covered.
void cleargrid();
