// The board model: the globals of the one game, with their values before the
// first game, and the making of a new board's size and mines.
#include "puzzle/board.h"
#include "puzzle/random.h"

#include <cstdlib>
#include <cstring>

int realblock[100][100];
int block[100][100];

int level = 0;
int xblocks = 10;
int yblocks = 10;
int mines = 10;
int blocksize = 16;
bool playing = false;
int minesleft = 0;
bool exactmines = false;
int drawstate = 0;
DWORD starttime = 0;
DWORD disptime = 0;
DWORD acctime = 0;
int timecheck = 0;
char lastname[30] = "";

int buttonswap = 0;
int useqmarks = 0;
int showhundredths = 0;
int colourblanks = 0;
int thickgrid = 0;
int allowdragging = 1;
int upload = 1;

namespace {

struct LevelSize {
    int columns;
    int rows;
    int mines;
};

// Beginner, Intermediate, Expert.
const LevelSize levels[3] = {
    {6, 6, 27},
    {10, 10, 64},
    {15, 12, 90},
};

}  // namespace

int blocksizefor(int columns, int rows) {
    return (columns < 31 && rows < 21) ? 19 : 17;
}

void setstage() {
    // Start-up already forces a stored level above 2 back to Beginner; a level
    // that is still out of range must not index past the table.
    const LevelSize& size = levels[(level >= 0 && level <= 2) ? level : 0];
    xblocks = size.columns;
    yblocks = size.rows;
    mines = size.mines;
    blocksize = blocksizefor(xblocks, yblocks);
}

void initgrid() {
    // The arrays hold at most 100 x 100 cells, and the retry loop below only ends
    // while a free cell is left, so never try to place more mines than cells.
    int columns = xblocks < 100 ? xblocks : 100;
    int rows = yblocks < 100 ? yblocks : 100;
    if (columns <= 0 || rows <= 0) return;

    for (int x = 0; x < columns; x++)
        for (int y = 0; y < rows; y++) realblock[x][y] = 0;

    seedrandom(GetTickCount());

    int count = mines < columns * rows ? mines : columns * rows;
    for (int i = 0; i < count; i++) {
        int x = nextrandom() % columns;
        int y = nextrandom() % rows;
        while (realblock[x][y] != 0) {
            x = nextrandom() % columns;
            y = nextrandom() % rows;
        }
        realblock[x][y] = 1;
    }
}

void cleargrid() {
    memset(block, 0, sizeof block);
}
