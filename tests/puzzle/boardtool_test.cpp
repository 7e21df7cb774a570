// The board tool as scripts use it: its text format, its agreement with a new
// game, and its refusal of bad arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boards.h"
#include "platform/headless.h"
#include "puzzle/board.h"
#include "puzzle/repair.h"

namespace {

// Result of one run of the tool. status is the exit code, or -1 when the process did not exit
// normally.
struct ToolRun {
    int status;
    std::string out, err;
};

std::string readfile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs BOARDTOOL through the shell with stdout and stderr sent to temporary files, then reads both
// back and deletes them. A missing file reads as empty text.
ToolRun boardtool(const std::string& arguments) {
    // Tests may run side by side, in this build or another one.
    std::string base = testing::TempDir() + "boardtool-" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(getpid());
    std::string out = base + ".out", err = base + ".err";
    std::string command = std::string(BOARDTOOL) + " " + arguments + " >" + out + " 2>" + err;
    int status = std::system(command.c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readfile(out), readfile(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

std::vector<std::string> linesof(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A clue line of the single number 0 stands for a line with no runs and becomes an empty list. For
// example, "2 1" gives {2, 1} and "0" gives {}.
Runs numbersof(const std::string& line) {
    Runs runs;
    std::stringstream stream(line);
    for (int n; stream >> n;) runs.push_back(n);
    return runs == Runs{0} ? Runs{} : runs;
}

// One board as the tool prints it: the header fields, the solution rows, and the clues as they
// were read.
struct PrintedBoard {
    int number, level;
    unsigned long seed;
    int width, height, mines;
    std::string repaired;
    std::vector<std::string> solution;
    Clues clues;
};

// Reads one board from `lines` at `at`, following the documented format.
PrintedBoard readboard(const std::vector<std::string>& lines, size_t* at) {
    PrintedBoard b{};
    // %7s stops at 7 characters, which fits the 8-byte buffer with its terminator.
    char repaired[8] = "";
    EXPECT_EQ(sscanf(lines.at(*at).c_str(),
                     "board %d level %d seed %lu width %d height %d mines %d repaired %7s",
                     &b.number, &b.level, &b.seed, &b.width, &b.height, &b.mines, repaired),
              7)
        << lines.at(*at);
    b.repaired = repaired;
    (*at)++;
    EXPECT_EQ(lines.at((*at)++), "solution");
    for (int y = 0; y < b.height; y++) b.solution.push_back(lines.at((*at)++));
    EXPECT_EQ(lines.at((*at)++), "rows");
    for (int y = 0; y < b.height; y++) b.clues.rows.push_back(numbersof(lines.at((*at)++)));
    EXPECT_EQ(lines.at((*at)++), "columns");
    for (int x = 0; x < b.width; x++) b.clues.columns.push_back(numbersof(lines.at((*at)++)));
    EXPECT_EQ(lines.at((*at)++), "end");
    return b;
}

TEST(BoardTool, PrintsTheBoardsOfNewGamesWithTheirClues) {
    const int sizes[3][3] = {{6, 6, 27}, {10, 10, 64}, {15, 12, 90}};
    for (int lvl = 0; lvl <= 2; lvl++) {
        SCOPED_TRACE(lvl);
        // Starting at 4294967294 with a count of 3 gives the seeds 4294967294, 4294967295 and then
        // 0, which checks the wrap the expectation below computes.
        ToolRun run = boardtool("--level " + std::to_string(lvl) + " --seed 4294967294 --count 3");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> lines = linesof(run.out);
        size_t at = 0;
        for (int n = 1; n <= 3; n++) {
            PrintedBoard b = readboard(lines, &at);
            EXPECT_EQ(b.number, n);
            EXPECT_EQ(b.level, lvl);
            EXPECT_EQ(b.seed, (4294967294ul + n - 1) % 4294967296ul);  // wraps like the tick count
            EXPECT_EQ(b.width, sizes[lvl][0]);
            EXPECT_EQ(b.height, sizes[lvl][1]);
            EXPECT_EQ(b.mines, sizes[lvl][2]);

            // The same board as a new game with this tick count makes.
            static Board expected;
            int width, height;
            newboard(lvl, (DWORD)b.seed, expected, &width, &height);
            setrepairprogress(nullptr);
            bool repaired = fixambiguities(width, height, expected);
            EXPECT_EQ(b.solution, showboard(expected, width, height));
            EXPECT_EQ(b.repaired, repaired ? "yes" : "no");

            static Board printed;
            // The printed solution is parsed back, and its mine count and recomputed clues must
            // match the numbers the tool printed beside it.
            loadboard(b.solution, printed);
            EXPECT_EQ(countmines(printed, width, height), b.mines);
            EXPECT_TRUE(b.clues == cluesof(printed, width, height));
        }
        // Every line was consumed, so the tool printed nothing after the last board.
        EXPECT_EQ(at, lines.size());
    }
}

TEST(BoardTool, HelpExplainsTheFormat) {
    ToolRun run = boardtool("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"--level", "--seed", "--count", "solution", "rows", "columns", "end", "repaired"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

TEST(BoardTool, RefusesBadArgumentsWithStatus2) {
    // Covers missing arguments, each required option left out, levels outside 0 to 2, numbers with
    // trailing text or none at all, seeds below 0 or past 32 bits, a zero count, an option without
    // its value, an unknown option and a bare word. Each must give status 2, empty stdout and an
    // error naming the tool.
    const char* cases[] = {
        "",
        "--level 2 --seed 1",
        "--level 2 --count 1",
        "--seed 1 --count 1",
        "--level 3 --seed 1 --count 1",
        "--level -1 --seed 1 --count 1",
        "--level 1x --seed 1 --count 1",
        "--level two --seed 1 --count 1",
        "--level 1 --seed -1 --count 1",
        "--level 1 --seed 4294967296 --count 1",
        "--level 1 --seed 99999999999999999999999 --count 1",
        "--level 1 --seed 1 --count 0",
        "--level 1 --seed 1 --count",
        "--level 1 --seed 1 --count 1 --colour red",
        "level 1",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        ToolRun run = boardtool(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("boardtool: "), std::string::npos) << run.err;
    }
}

}  // namespace
