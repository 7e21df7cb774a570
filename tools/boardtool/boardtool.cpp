// boardtool: makes boards exactly as a new game does (setstage, initgrid,
// fixambiguities) and prints each one's solution and clues as plain text.
//
// Output, one block per board, blocks one after another:
//
//   board <n> level <level> seed <ticks> width <w> height <h> mines <m> repaired <yes|no>
//   solution
//   <one line per row, top to bottom: '#' a mine, '.' an empty cell>
//   rows
//   <one line per row: its run lengths left to right, separated by one space; "0" when the row has none>
//   columns
//   <one line per column, left to right: its run lengths top to bottom; "0" when it has none>
//   end
//
// <n> counts from 1. <ticks> is the tick count the board's mines were seeded
// with: --seed plus n - 1 (wrapping like the 32-bit tick count). "repaired"
// says whether the ambiguity repair moved any mine.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless.h"
#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "puzzle/repair.h"

namespace {

const char usage[] =
    "usage: boardtool --level L --seed S --count N\n"
    "\n"
    "Makes N boards of level L (0 Beginner 6x6, 1 Intermediate 10x10, 2 Expert 15x12)\n"
    "exactly as a new game does, seeding board n (from 1) with the tick count S + n - 1\n"
    "(S from 0 to 4294967295, N 1 or more), and prints each board as:\n"
    "\n"
    "  board <n> level <L> seed <ticks> width <w> height <h> mines <m> repaired <yes|no>\n"
    "  solution\n"
    "  <one line per row, top to bottom: '#' a mine, '.' an empty cell>\n"
    "  rows\n"
    "  <one line per row: run lengths left to right, one space apart; \"0\" for none>\n"
    "  columns\n"
    "  <one line per column, left to right: run lengths top to bottom; \"0\" for none>\n"
    "  end\n"
    "\n"
    "\"repaired yes\" means the ambiguity repair moved mines on that board.\n";

// Reads a whole decimal number in [low, high]; anything else is refused.
bool readnumber(const char* text, unsigned long long low, unsigned long long high,
                unsigned long long* value) {
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long number = strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high) return false;
    *value = number;
    return true;
}

void printruns(const CLUELINE& line) {
    if (line.numclues == 0) {
        printf("0\n");
        return;
    }
    for (int k = 0; k < line.numclues; k++) printf(k ? " %d" : "%d", line.clue[k].num);
    printf("\n");
}

void printboard(int number, DWORD seed, bool repaired) {
    printf("board %d level %d seed %lu width %d height %d mines %d repaired %s\n", number,
           level, (unsigned long)seed, xblocks, yblocks, mines, repaired ? "yes" : "no");
    printf("solution\n");
    for (int y = 0; y < yblocks; y++) {
        for (int x = 0; x < xblocks; x++) putchar(realblock[x][y] == 1 ? '#' : '.');
        putchar('\n');
    }
    printf("rows\n");
    for (int y = 0; y < yblocks; y++) printruns(vclues.line[y]);
    printf("columns\n");
    for (int x = 0; x < xblocks; x++) printruns(hclues.line[x]);
    printf("end\n");
}

int refuse(const std::string& message) {
    fprintf(stderr, "boardtool: %s\nTry 'boardtool --help'.\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool haslevel = false, hasseed = false, hascount = false;
    unsigned long long levelarg = 0, seedarg = 0, countarg = 0;

    for (int i = 1; i < argc; i++) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            fputs(usage, stdout);
            return 0;
        }
        if (option != "--level" && option != "--seed" && option != "--count")
            return refuse("unknown argument '" + option + "'");
        if (i + 1 >= argc) return refuse(option + " needs a value");
        const char* value = argv[++i];
        if (option == "--level") {
            if (!readnumber(value, 0, 2, &levelarg))
                return refuse("--level must be 0, 1 or 2, not '" + std::string(value) + "'");
            haslevel = true;
        } else if (option == "--seed") {
            if (!readnumber(value, 0, 0xFFFFFFFFull, &seedarg))
                return refuse("--seed must be a whole number from 0 to 4294967295, not '" +
                              std::string(value) + "'");
            hasseed = true;
        } else {
            if (!readnumber(value, 1, 1000000, &countarg))
                return refuse("--count must be a whole number from 1 to 1000000, not '" +
                              std::string(value) + "'");
            hascount = true;
        }
    }
    if (!haslevel) return refuse("--level is missing");
    if (!hasseed) return refuse("--seed is missing");
    if (!hascount) return refuse("--count is missing");

    level = (int)levelarg;
    for (unsigned long long n = 1; n <= countarg; n++) {
        DWORD seed = (DWORD)(seedarg + n - 1);
        setstage();
        headless::SetTicks(seed);
        initgrid();
        bool repaired = fixambiguities(xblocks, yblocks, realblock);
        initclues(realblock, &vclues, &hclues);
        printboard((int)n, seed, repaired);
    }
    return 0;
}
