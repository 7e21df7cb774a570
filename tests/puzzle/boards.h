// Helpers shared by the puzzle tests: boards from text, random boards as a new
// game makes them, and an independent view of clues and candidates.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

using Board = int[100][100];
using Runs = std::vector<int>;

// Fills the top-left of `board` from rows of text, top row first: '#' a mine,
// '.' an empty cell. Every other cell becomes 0.
void loadboard(const std::vector<std::string>& rows, Board board);

// The board's cells as rows of text, the inverse of loadboard.
std::vector<std::string> showboard(const Board board, int width, int height);

int countmines(const Board board, int width, int height);

// Makes the mines of a new game of `level` with the tick count `ticks`, as the
// game does (setstage, then initgrid), and copies them into `board`.
void newboard(int level, DWORD ticks, Board board, int* width, int* height);

// Run lengths of every row (top first) and every column (left first), computed
// without the library.
struct Clues {
    std::vector<Runs> rows;
    std::vector<Runs> columns;
    bool operator==(const Clues& other) const {
        return rows == other.rows && columns == other.columns;
    }
};
Clues cluesof(const Board board, int width, int height);
// The runs of one line of text ('#' a mine).
Runs runsofline(const std::string& line);

// A candidate of the repair: four w x h rectangles P (x, y), Q (x2, y),
// R (x, y2), S (x2, y2).
struct Candidate {
    int w, h, x, y, x2, y2;
};

// Whether exchanging P with Q and R with S leaves every clue of the board as it
// was, judged by computing the clues of the exchanged board in full.
bool exchangekeepsclues(const Board board, int width, int height, const Candidate& c);

// Every candidate that passes all of the repair's filters (edges, touching,
// equal rectangles, clues kept), found by trying each one in turn.
std::vector<Candidate> everycandidate(const Board board, int width, int height);

// Number of boards with the same clues as `board`, counted up to `limit`.
int countsolutions(const Board board, int width, int height, int limit);
