/*
 * Puzzle test helpers computed by brute force on text, independent of the game's own clue and
 * repair code. A board is an int[100][100] indexed [x][y], and only cells holding 1 count as
 * mines. cluesof turns the board into rows of text and cuts every row and column into runs.
 * exchangekeepsclues and everycandidate build on those clues to judge exchanges in full.
 * countsolutions counts the boards sharing a board's clues by placing whole rows and pruning on
 * the columns. newboard alone drives the game's global state to obtain a new game's mines.
 */
#include "boards.h"

#include <cstring>

#include "platform/headless.h"
#include "puzzle/board.h"

void loadboard(const std::vector<std::string>& rows, Board board) {
    // The whole array is zeroed first, so every cell beyond the text reads 0.
    memset(board, 0, sizeof(Board));
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++) board[x][y] = rows[y][x] == '#' ? 1 : 0;
}

std::vector<std::string> showboard(const Board board, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++) {
        std::string row;
        // Any value other than 1 is shown as '.', so the text holds only mines and non-mines.
        for (int x = 0; x < width; x++) row += board[x][y] == 1 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

int countmines(const Board board, int width, int height) {
    int count = 0;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) count += board[x][y] == 1;
    return count;
}

void newboard(int lvl, DWORD ticks, Board board, int* width, int* height) {
    // setstage must run before initgrid, since it sets the board size and mine count that initgrid
    // uses. Only the mines inside xblocks by yblocks are meaningful in the full-array copy.
    level = lvl;
    setstage();
    headless::SetTicks(ticks);
    initgrid();
    memcpy(board, realblock, sizeof(Board));
    *width = xblocks;
    *height = yblocks;
}

namespace {

Runs runsof(const std::string& line) {
    Runs runs;
    int length = 0;
    // The appended '.' closes a run that reaches the end. For example, "##.#" becomes "##.#." and
    // yields {2, 1} instead of losing the final 1.
    for (char c : line + ".") {
        if (c == '#') {
            length++;
        } else if (length > 0) {
            runs.push_back(length);
            length = 0;
        }
    }
    return runs;
}

}  // namespace

Runs runsofline(const std::string& line) {
    return runsof(line);
}

Clues cluesof(const Board board, int width, int height) {
    std::vector<std::string> rows = showboard(board, width, height);
    Clues clues;
    for (const std::string& row : rows) clues.rows.push_back(runsof(row));
    // Column x is character x of each row, top first, so column runs read top to bottom like the
    // game's columns.
    for (int x = 0; x < width; x++) {
        std::string column;
        for (const std::string& row : rows) column += row[x];
        clues.columns.push_back(runsof(column));
    }
    return clues;
}

bool exchangekeepsclues(const Board board, int width, int height, const Candidate& c) {
    // One scratch board is shared across calls, and each call overwrites it in full before
    // exchanging.
    static Board exchanged;
    memcpy(exchanged, board, sizeof(Board));
    for (int i = 0; i < c.w; i++)
        for (int j = 0; j < c.h; j++) {
            // P at (x, y) trades with Q at (x2, y), and R at (x, y2) trades with S at (x2, y2),
            // cell by cell at the same offset.
            std::swap(exchanged[c.x + i][c.y + j], exchanged[c.x2 + i][c.y + j]);
            std::swap(exchanged[c.x + i][c.y2 + j], exchanged[c.x2 + i][c.y2 + j]);
        }
    return cluesof(exchanged, width, height) == cluesof(board, width, height);
}

namespace {

bool anymine(const Board board, int x, int y, int w, int h) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (board[x + i][y + j] == 1) return true;
    return false;
}

// Whether some mine of the w x h strip at (x, y) has a mine at offset (dx, dy),
// that neighbour lying on the board.
bool touches(const Board board, int width, int height, int x, int y, int w, int h, int dx,
             int dy) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++) {
            int nx = x + i + dx, ny = y + j + dy;
            // Neighbours off the board are skipped, so a board edge never counts as a touching
            // mine.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            if (board[x + i][y + j] == 1 && board[nx][ny] == 1) return true;
        }
    return false;
}

bool samerect(const Board board, int xa, int ya, int xb, int yb, int w, int h) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (board[xa + i][ya + j] != board[xb + i][yb + j]) return false;
    return true;
}

}  // namespace

std::vector<Candidate> everycandidate(const Board board, int width, int height) {
    std::vector<Candidate> found;
    // Rectangles are at most half the width and half the height, so two of them fit side by side.
    // Their area is capped at 32 cells. For a 15-wide board, w runs from 1 to 7.
    for (int w = 1; 2 * w <= width; w++)
        for (int h = 1; 2 * h <= height && w * h <= 32; h++)
            for (int x = 0; x + w <= width; x++)
                for (int y = 0; y + h <= height; y++) {
                    // Each of P's four edges must hold a mine: top row, left column, bottom row at
                    // y+h-1 and right column at x+w-1.
                    bool edges = anymine(board, x, y, w, 1) && anymine(board, x, y, 1, h) &&
                                 anymine(board, x, y + h - 1, w, 1) &&
                                 anymine(board, x + w - 1, y, 1, h);
                    // P is dropped when a mine in its left column has a mine directly to its left.
                    if (!edges || touches(board, width, height, x, y, 1, h, -1, 0)) continue;
                    // `above` holds when no mine of P's last row (y+h-1) has a mine at y+h.
                    // `below` holds when no mine of P's first row has a mine at y-1.
                    bool above = !touches(board, width, height, x, y + h - 1, w, 1, 0, 1);
                    bool below = !touches(board, width, height, x, y, w, 1, 0, -1);
                    for (int x2 = x + w; x2 + w <= width; x2++)
                        for (int y2 = 0; y2 + h <= height; y2++) {
                            // The second rows must lie wholly before or wholly after P's rows. For
                            // y 4 and h 2, y2 of 2 or less counts as above, 6 or more as below,
                            // and 3 to 5 are skipped.
                            bool isabove = y2 + h <= y, isbelow = y2 >= y + h;
                            if (!(isabove && above) && !(isbelow && below)) continue;
                            Candidate c{w, h, x, y, x2, y2};
                            // P must equal S and R must equal Q, while P differs from Q, so the
                            // exchange changes the board. The full clue recomputation runs last.
                            if (samerect(board, x, y, x2, y2, w, h) &&
                                samerect(board, x, y2, x2, y, w, h) &&
                                !samerect(board, x, y, x2, y, w, h) &&
                                exchangekeepsclues(board, width, height, c))
                                found.push_back(c);
                        }
                }
    return found;
}

namespace {

// Backtracking search over whole rows. place tries each candidate row for row y, and columnsfit
// prunes as soon as a partial column cannot meet its clue.
struct Solver {
    int width, height, limit;
    Clues clues;
    std::vector<std::vector<std::string>> rowchoices;  // every row that fits its clue
    std::vector<std::string> rows;
    // Counted upward by place and never past `limit`, since place returns once it is reached.
    int solutions = 0;

    // Whether the column clues can still be met with the rows placed so far.
    bool columnsfit(bool complete) const {
        for (int x = 0; x < width; x++) {
            std::string column;
            for (const std::string& row : rows) column += row[x];
            const Runs& want = clues.columns[x];
            Runs have = runsof(column);
            if (complete) {
                if (have != want) return false;
                continue;
            }
            // Every finished run must match; the open one may still grow.
            bool open = !column.empty() && column.back() == '#';
            // A column ending in a mine has an open last run that may still grow. For example,
            // "#.##" against a clue {1, 3} has 1 finished and matching, and its open 2 does not
            // exceed 3, so it passes.
            size_t finished = have.size() - (open ? 1 : 0);
            if (have.size() > want.size()) return false;
            for (size_t k = 0; k < finished; k++)
                if (have[k] != want[k]) return false;
            if (open && have.back() > want[have.size() - 1]) return false;
        }
        return true;
    }

    void place(size_t y) {
        // The count stops at `limit`, so callers can ask whether a board is unique with limit 2
        // without a full enumeration.
        if (solutions >= limit) return;
        if (y == (size_t)height) {
            if (columnsfit(true)) solutions++;
            return;
        }
        for (const std::string& row : rowchoices[y]) {
            rows.push_back(row);
            if (columnsfit(false)) place(y + 1);
            rows.pop_back();
        }
    }
};

}  // namespace

int countsolutions(const Board board, int width, int height, int limit) {
    Solver solver{width, height, limit, cluesof(board, width, height), {}, {}};
    for (int y = 0; y < height; y++) {
        std::vector<std::string> fits;
        // Every one of the 1 << width bit patterns is tried per row, 64 for width 6, and only
        // those whose runs equal the row clue are kept.
        for (int bits = 0; bits < (1 << width); bits++) {
            std::string row;
            for (int x = 0; x < width; x++) row += (bits >> x) & 1 ? '#' : '.';
            if (runsof(row) == solver.clues.rows[y]) fits.push_back(row);
        }
        solver.rowchoices.push_back(fits);
    }
    solver.place(0);
    return solver.solutions;
}
