// The solution of the board just made, for the end-to-end scripts.
#include "tests/e2e/solutionfile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "puzzle/board.h"

// Does nothing unless PIXELSIFTER_SOLUTION_FILE is set and non-empty; the whole text is built from
// level, xblocks, yblocks, mines and realblock before any file is opened.
void writesolutionfortests() {
    const char* path = std::getenv("PIXELSIFTER_SOLUTION_FILE");
    if (path == nullptr || path[0] == '\0') return;

    std::string text = "level " + std::to_string(level) + " width " + std::to_string(xblocks) + " height " +
                       std::to_string(yblocks) + " mines " + std::to_string(mines) + "\n";
    for (int y = 0; y < yblocks; y++) {
        // realblock is indexed [x][y], so the inner loop walks one row left to right; a value of 1
        // prints '#' and any other value prints '.'.
        for (int x = 0; x < xblocks; x++) text += realblock[x][y] == 1 ? '#' : '.';
        text += '\n';
    }
    // Written whole under another name and then renamed, so the test never reads
    // half a board.
    std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The rename happens only when every byte was written and the close succeeded; otherwise the
    // .tmp file stays and the named file keeps its earlier content.
    if (std::fclose(file) == 0 && written) std::rename(temporary.c_str(), path);
}

// The header line is read past but not checked; the size is taken from the current xblocks and
// yblocks instead.
void readboardfortests() {
    const char* path = std::getenv("PIXELSIFTER_BOARD_FILE");
    if (path == nullptr || path[0] == '\0') return;
    std::ifstream file(path);
    std::string header;
    if (!std::getline(file, header)) return;

    // Rows are parsed into this staging array first, so a file that fails partway through leaves
    // realblock untouched.
    static int board[100][100];
    int count = 0;
    std::string row;
    for (int y = 0; y < yblocks; y++) {
        // A missing row, or a row longer or shorter than xblocks, returns before realblock
        // changes.
        if (!std::getline(file, row) || (int)row.size() != xblocks) return;
        for (int x = 0; x < xblocks; x++) {
            if (row[x] != '#' && row[x] != '.') return;
            board[x][y] = row[x] == '#' ? 1 : 0;
            count += board[x][y];
        }
    }
    // The '#' count must equal mines exactly; a 6 by 6 beginner file, for example, needs 27.
    if (count != mines) return;
    for (int y = 0; y < yblocks; y++)
        for (int x = 0; x < xblocks; x++) realblock[x][y] = board[x][y];
}
