// The clue panels: run lengths of mines in every row (vclues) and column (hclues)
// of the solution, with what each clue strip on screen needs.
#pragma once

#include "platform/platform.h"

struct CLUE {
    RECT rect;    // where the number stands in the display window; its click target
    int num;      // the run length
    int ticked;   // the player's tick mark, 0 or 1
};

struct CLUELINE {
    CLUE clue[50];
    int numclues;
    int extent;   // numclues * blocksize, in pixels
};

struct CLUEPANEL {
    HWND cluewnd;
    HWND cluedispwnd;
    HWND clueviewwnd;
    CLUELINE line[100];
    int maxextent;
    int maxclues;
};

extern CLUEPANEL vclues;  // row clues, shown right of the board
extern CLUEPANEL hclues;  // column clues, shown below the board

// Computes the clue numbers of `grid` (a cell is a mine when it holds 1) for the
// current xblocks x yblocks board and clears every tick mark in use.
void initclues(int grid[100][100], CLUEPANEL* rowclues, CLUEPANEL* colclues);
