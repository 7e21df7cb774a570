// Painting, checked on the pixels the screen shows: board cells, guide lines, the
// status strip's groove and the displays' bevels.
#include "tests/game/fixture.h"

#include <cstdlib>
#include <filesystem>

#include "puzzle/board.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/windows.h"

namespace {

struct Probe {
    const char* what;
    int dx, dy;  // from the cell's top-left pixel
    COLORREF colour;
};

class Painting : public KnownBoardTest {
protected:
    void expectcell(int x, int y, const std::vector<Probe>& probes) {
        const int L = x * blocksize, T = y * blocksize;
        for (const Probe& p : probes) {
            EXPECT_EQ(headless::Pixel(gamewnd, L + p.dx, T + p.dy), p.colour)
                << p.what << " at (" << p.dx << ", " << p.dy << ") of cell " << x << "," << y;
        }
    }
};

const int S = 19;

}  // namespace

TEST_F(Painting, ACoveredCellIsRaisedWithAGreyDiagonal) {
    expectcell(1, 1, {{"light top edge", 5, 0, WHITE},
                      {"light top edge, second row", 5, 1, WHITE},
                      {"light left edge", 0, 5, WHITE},
                      {"light left edge, second column", 1, 5, WHITE},
                      {"dark bottom edge", 5, S - 1, DARKGREY},
                      {"dark bottom edge, second row", 5, S - 2, DARKGREY},
                      {"dark right edge", S - 1, 5, DARKGREY},
                      {"dark right edge, second column", S - 2, 5, DARKGREY},
                      {"face", 5, 5, FACEGREY},
                      {"diagonal at the bottom-left corner", 0, S - 1, FACEGREY},
                      {"diagonal next to it", 1, S - 2, FACEGREY},
                      {"diagonal at the top-right corner", S - 1, 0, FACEGREY},
                      {"diagonal next to it", S - 2, 1, FACEGREY},
                      {"beside the diagonal", S - 3, 1, WHITE},
                      {"beside the diagonal", 0, S - 2, WHITE}});
}

TEST_F(Painting, AClearedCellIsFlatWithADarkTopLeftLine) {
    clickcell(1, 2);
    expectcell(1, 2, {{"dark top line", 5, 0, DARKGREY},
                      {"dark left line", 0, 5, DARKGREY},
                      {"corner", 0, 0, DARKGREY},
                      {"face", 5, 5, FACEGREY},
                      {"face below the line", 5, 1, FACEGREY},
                      {"face to the bottom-right corner", S - 1, S - 1, FACEGREY}});
}

TEST_F(Painting, BlanksTurnWhiteWithTheOption) {
    clickcell(1, 2);
    SendMessageA(mainwnd, WM_COMMAND, CMD_COLOURBLANKS, 0);
    run();
    ASSERT_EQ(colourblanks, 1);
    expectcell(1, 2, {{"dark top line", 5, 0, DARKGREY}, {"white face", 5, 5, WHITE}, {"white face", S - 1, S - 1, WHITE}});
    SendMessageA(mainwnd, WM_COMMAND, CMD_COLOURBLANKS, 0);
    run();
    expectcell(1, 2, {{"grey face again", 5, 5, FACEGREY}});
}

TEST_F(Painting, TheExplodedMineIsRedAndTheOthersShownOnGrey) {
    clickcell(2, 1);
    expectcell(2, 1, {{"dark top line", 5, 0, DARKGREY}, {"red ground", 1, 1, RED}, {"red ground", S - 1, S - 1, RED}});
    expectcell(3, 1, {{"dark top line", 5, 0, DARKGREY}, {"grey ground", 1, 1, FACEGREY}});
    expectcell(4, 1, {{"still raised", 5, 0, WHITE}});
}

// Every picture a cell can carry stands unscaled at its place in the cell, after
// a loss that leaves each state on the board.
TEST_F(Painting, EachStateShowsItsPicture) {
    useqmarks = 1;
    clickcell(0, 0, RIGHT);                          // a flag on a mine stays a flag
    clickcell(4, 0, RIGHT);                          // a flag on an empty cell is struck
    clickcell(4, 2, RIGHT), clickcell(4, 2, RIGHT);  // a question mark stays one
    clickcell(2, 1);                          // the mine that explodes
    ASSERT_FALSE(playing);
    struct Picture {
        const char* what;
        int x, y;
        HBITMAP bitmap;
        int dx, dy;
    };
    for (const Picture& p : std::vector<Picture>{{"flag", 0, 0, blpic[0], 6, 5},
                                                 {"struck flag", 4, 0, noflagpic, 3, 3},
                                                 {"question mark", 4, 2, qmarkpic, 7, 5},
                                                 {"exploded mine", 2, 1, minepic2, 4, 4},
                                                 {"mine shown", 3, 1, minepic, 4, 4}}) {
        EXPECT_TRUE(showsbitmap(gamewnd, p.bitmap, p.x * S + p.dx, p.y * S + p.dy)) << p.what;
    }
}

struct GuideCase {
    int level;
    int thickgrid;
    std::vector<int> lines;  // pixel columns and rows that are black
    std::vector<int> clear;  // pixel columns and rows that are not
};

void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.thickgrid ? ", thick" : ", thin");
}

class GuideLines : public GameTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideLines, MarkEveryFifthCell) {
    const GuideCase& c = GetParam();
    writefile("Pixelsifter.ini", "Pixelsifter 14\r\n" + std::to_string(c.level) + " 0 1 0 10 5 20 0\r\n");
    start();
    if (c.thickgrid) SendMessageA(mainwnd, WM_COMMAND, CMD_THICKGRID, 0);
    run();
    ASSERT_EQ(thickgrid, c.thickgrid);
    for (int at : c.lines) {
        for (int along : {0, 7, 2 * S + 3, yblocks * S - 1}) {
            EXPECT_EQ(headless::Pixel(gamewnd, at, along), BLACK) << "column " << at << " at " << along;
        }
        for (int along : {0, 7, 2 * S + 3, xblocks * S - 1}) {
            EXPECT_EQ(headless::Pixel(gamewnd, along, at), BLACK) << "row " << at << " at " << along;
        }
    }
    for (int at : c.clear) {
        EXPECT_NE(headless::Pixel(gamewnd, at, 7), BLACK) << "column " << at;
        EXPECT_NE(headless::Pixel(gamewnd, 7, at), BLACK) << "row " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GuideLines,
                         ::testing::Values(GuideCase{0, 0, {}, {5 * S - 1, 5 * S}},
                                           GuideCase{0, 1, {}, {5 * S - 1, 5 * S}},
                                           GuideCase{1, 0, {5 * S - 1}, {5 * S, 5 * S - 2}},
                                           GuideCase{1, 1, {5 * S - 1, 5 * S}, {5 * S - 2, 5 * S + 1}},
                                           GuideCase{2, 0, {5 * S - 1, 10 * S - 1}, {5 * S, 10 * S}},
                                           GuideCase{2, 1, {5 * S - 1, 5 * S, 10 * S - 1, 10 * S}, {10 * S + 1}}));

TEST_F(Painting, TheStatusStripHasASunkenGroove) {
    const int W = clientrect(statuswnd).right;
    struct Spot {
        int x, y;
        COLORREF colour;
    };
    for (const Spot& s : std::vector<Spot>{{6, 6, DARKGREY},
                                           {W / 2, 7, DARKGREY},
                                           {7, 20, DARKGREY},
                                           {7, 41, FACEGREY},
                                           {8, 41, WHITE},
                                           {W / 2, 42, WHITE},
                                           {W - 10, 7, FACEGREY},
                                           {W - 10, 8, WHITE},
                                           {W - 9, 30, WHITE},
                                           {2, 2, FACEGREY},
                                           {W - 9, 6, FACEGREY},
                                           {10, 10, FACEGREY},
                                           {W / 2, 45, FACEGREY}}) {
        EXPECT_EQ(headless::Pixel(statuswnd, s.x, s.y), s.colour) << s.x << ", " << s.y;
    }
}

TEST_F(Painting, TheDisplaysHaveASunkenBevel) {
    for (HWND display : {mineswnd, timerwnd}) {
        EXPECT_EQ(headless::Pixel(display, 0, 0), DARKGREY);
        EXPECT_EQ(headless::Pixel(display, 20, 0), DARKGREY);
        EXPECT_EQ(headless::Pixel(display, 0, 23), DARKGREY);
        EXPECT_EQ(headless::Pixel(display, 0, 24), FACEGREY);
        EXPECT_EQ(headless::Pixel(display, 1, 24), WHITE);
        EXPECT_EQ(headless::Pixel(display, 20, 24), WHITE);
        EXPECT_EQ(headless::Pixel(display, 40, 10), WHITE);
        EXPECT_EQ(headless::Pixel(display, 40, 0), FACEGREY);
    }
}

TEST_F(Painting, TheCounterFollowsTheFlags) {
    EXPECT_TRUE(showsdigits(mineswnd, 9));
    clickcell(0, 0, RIGHT);
    clickcell(5, 5, RIGHT);
    EXPECT_TRUE(showsdigits(mineswnd, 7));
}

// A picture of each level as a player sees it; with PIXELSIFTER_SNAPSHOTS set the
// pictures are kept in that directory for people to look at.
class Snapshot : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(Snapshot, OfTheMainWindowIsWritten) {
    writefile("Pixelsifter.ini", "Pixelsifter 14\r\n" + std::to_string(GetParam()) + " 0 1 0 10 5 20 0\r\n");
    start();
    // Some play on it: a few cells cleared and flagged, a clue ticked.
    for (int x = 0; x < 3; x++) {
        if (realblock[x][0]) clickcell(x, 0, RIGHT);
        else clickcell(x, 0, LEFT);
    }
    std::string name = "level" + std::to_string(GetParam()) + ".png";
    const char* keep = std::getenv("PIXELSIFTER_SNAPSHOTS");
    std::string path = keep ? std::string(keep) + "/" + name : name;
    ASSERT_TRUE(headless::SavePNG(mainwnd, path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

INSTANTIATE_TEST_SUITE_P(Levels, Snapshot, ::testing::Values(0, 1, 2));
