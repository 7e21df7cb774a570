// The clue numbers: run lengths of mines along every row and column of the
// solution, computed once per new game.
#include "puzzle/clues.h"

#include "puzzle/board.h"

CLUEPANEL vclues;
CLUEPANEL hclues;

namespace {

// Clears the numbers and tick marks of the first `entries` clues of a line.
void resetline(CLUELINE* line, int entries) {
    if (entries > 50) entries = 50;
    for (int k = 0; k < entries; k++) {
        line->clue[k].num = 0;
        line->clue[k].ticked = 0;
    }
}

}  // namespace

void initclues(int grid[100][100], CLUEPANEL* rowclues, CLUEPANEL* colclues) {
    // The panels hold 100 lines of 50 runs, enough for any board the arrays hold.
    int columns = xblocks < 100 ? xblocks : 100;
    int rows = yblocks < 100 ? yblocks : 100;

    rowclues->maxclues = 0;
    colclues->maxclues = 0;

    for (int x = 0; x < columns; x++) resetline(&colclues->line[x], rows);
    for (int y = 0; y < rows; y++) resetline(&rowclues->line[y], columns);

    // A run is counted when it ends: at the first empty cell after it, or at the edge.
    for (int x = 0; x < columns; x++) {
        CLUELINE* line = &colclues->line[x];
        int k = 0;
        for (int y = 0; y < rows; y++) {
            if (grid[x][y] == 1)
                line->clue[k].num++;
            else if (y > 0 && grid[x][y - 1] == 1)
                k++;
        }
        if (rows > 0 && grid[x][rows - 1] == 1) k++;
        line->numclues = k;
        if (k > colclues->maxclues) colclues->maxclues = k;
    }

    for (int y = 0; y < rows; y++) {
        CLUELINE* line = &rowclues->line[y];
        int k = 0;
        for (int x = 0; x < columns; x++) {
            if (grid[x][y] == 1)
                line->clue[k].num++;
            else if (x > 0 && grid[x - 1][y] == 1)
                k++;
        }
        if (columns > 0 && grid[columns - 1][y] == 1) k++;
        line->numclues = k;
        if (k > rowclues->maxclues) rowclues->maxclues = k;
    }
}
