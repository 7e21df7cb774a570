// The layout: every window's place and size from the board, the cell size and the
// clue strips' depths, and the main window fitted around them.
#include "tests/game/fixture.h"

#include <algorithm>

#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "resources/resources.h"
#include "ui/layout.h"
#include "ui/windows.h"

namespace {

// One window's expected place; the name serves only in failure messages.
struct Placed {
    const char* name;
    HWND hwnd;
    RECT rect;  // in the parent's client area
};

// Every window the layout places, where the layout must have put it.
std::vector<Placed> expectedplaces() {
    // P is the depth of the row clues beside the board, Q that of the column clues below it, both
    // in cells.
    const int B = blocksize, X = xblocks, Y = yblocks;
    const int P = vclues.maxclues, Q = hclues.maxclues;
    RECT client = clientrect(mainwnd);
    const int CW = client.right, CH = client.bottom;
    auto at = [](int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; };
    // With B = 19, X = 6 and P = 1 the row clues stand at x = 6 * 19 + 7 = 121, 19 wide; the
    // button and the clock are placed from the client width CW, and viewwnd's size is taken from
    // gridwnd's client area, so it is checked against that window rather than against fixed
    // numbers.
    return {
        {"backwnd", backwnd, at(3, 50, CW, CH)},
        {"statuswnd", statuswnd, at(3, 3, CW, 50)},
        {"mineswnd", mineswnd, at(13, 12, 41, 25)},
        {"timerwnd", timerwnd, at(CW - 57, 12, 41, 25)},
        {"gamebutton", gamebutton, at(CW / 2 - 14, 12, 25, 25)},
        {"gamewnd", gamewnd, at(4, 3, X * B + 1, Y * B + 1)},
        {"row clues", vclues.cluewnd, at(X * B + 7, 4, P * B, Y * B)},
        {"column clues", hclues.cluewnd, at(4, Y * B + 7, X * B, Q * B)},
        {"row clue view", vclues.clueviewwnd, at(0, 0, P * B, Y * B)},
        {"column clue view", hclues.clueviewwnd, at(0, 0, X * B, Q * B)},
        {"row clue display", vclues.cluedispwnd, at(0, 0, P * B, Y * B)},
        {"column clue display", hclues.cluedispwnd, at(0, 0, X * B, Q * B)},
        {"gridwnd", gridwnd, at(0, 0, X * B + 6, Y * B + 6)},
        {"viewwnd", viewwnd, at(0, 0, widthof(clientrect(gridwnd)), heightof(clientrect(gridwnd)))},
    };
}

// Compares left, top, width and height only, each named on failure.
void expectplaces() {
    for (const Placed& p : expectedplaces()) {
        RECT r = placement(p.hwnd);
        EXPECT_EQ(r.left, p.rect.left) << p.name;
        EXPECT_EQ(r.top, p.rect.top) << p.name;
        EXPECT_EQ(widthof(r), widthof(p.rect)) << p.name;
        EXPECT_EQ(heightof(r), heightof(p.rect)) << p.name;
    }
}

}  // namespace

class LevelLayout : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelLayout, ClientAreaAndEveryWindowFollowTheBoard) {
    // Written before start() so that the game reads it and opens on the level under test, as the
    // assertion below checks.
    writefile("Pixelsifter.ini", "Pixelsifter 14\r\n" + std::to_string(GetParam()) + " 0 1 0 10 5 20 0\r\n");
    start();
    ASSERT_EQ(level, GetParam());
    const int B = blocksize, X = xblocks, Y = yblocks;
    const int P = vclues.maxclues, Q = hclues.maxclues;
    // Every clue window's size is a multiple of these depths, so a zero would make the checks
    // below trivial.
    ASSERT_GT(P, 0);
    ASSERT_GT(Q, 0);

    RECT outer;
    GetWindowRect(mainwnd, &outer);
    RECT client = clientrect(mainwnd);
    // Measured rather than assumed, so the expectations hold for any frame the backend draws.
    int framewidth = widthof(outer) - client.right;
    int wanted = (P + X) * B + 11;
    // The floor is on the outer width: with P = 1, X = 6 and a frame of 8, the client is 7 * 19 +
    // 11 = 144 and the window 152, so the client check applies; below 150 the window is held at
    // 150 and the client is wider than wanted.
    if (wanted + framewidth < 150) {
        EXPECT_EQ(widthof(outer), 150);
    } else {
        EXPECT_EQ(client.right, wanted);
    }
    EXPECT_GE(widthof(outer), 150);
    // The height has no floor: the board and the column clues plus a fixed 59.
    EXPECT_EQ(client.bottom, (Q + Y) * B + 59);
    expectplaces();

    // A second layout finds everything in place and changes nothing.
    std::vector<RECT> before;
    for (const Placed& p : expectedplaces()) before.push_back(placement(p.hwnd));
    RECT outerbefore = outer;
    // Followed by run() so that whatever the layout posted is handled before anything is measured
    // again.
    sizewindows();
    run();
    GetWindowRect(mainwnd, &outer);
    EXPECT_EQ(outer.left, outerbefore.left);
    EXPECT_EQ(outer.top, outerbefore.top);
    EXPECT_EQ(outer.right, outerbefore.right);
    EXPECT_EQ(outer.bottom, outerbefore.bottom);
    std::vector<Placed> now = expectedplaces();
    // Compared edge by edge with the first layout, so a layout that shifts anything on each pass
    // fails here.
    for (size_t i = 0; i < now.size(); i++) {
        RECT r = placement(now[i].hwnd);
        EXPECT_EQ(r.left, before[i].left) << now[i].name;
        EXPECT_EQ(r.top, before[i].top) << now[i].name;
        EXPECT_EQ(r.right, before[i].right) << now[i].name;
        EXPECT_EQ(r.bottom, before[i].bottom) << now[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout, ::testing::Values(0, 1, 2));

using Layout = GameTest;

// One run in every row and column: the narrowest board the clues allow.
TEST_F(Layout, ShallowCluesGiveTheNarrowestWindowWithItsFloor) {
    start();
    // One mine per row and per column gives a single run everywhere, so both clue depths are 1.
    useboard({"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"});
    ASSERT_EQ(vclues.maxclues, 1);
    ASSERT_EQ(hclues.maxclues, 1);
    RECT outer;
    GetWindowRect(mainwnd, &outer);
    RECT client = clientrect(mainwnd);
    int framewidth = widthof(outer) - client.right;
    // max(150, 144 + framewidth) in outer width, the floor applying only to very thin frames.
    EXPECT_EQ(widthof(outer), std::max(150, (1 + 6) * 19 + framewidth + 11));
    EXPECT_EQ(client.bottom, (1 + 6) * 19 + 59);
    expectplaces();  // the clock and the button follow the client width
}

TEST_F(Layout, DeeperCluesOfANewBoardWidenTheWindowAtOnce) {
    start();
    useboard({"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"});
    int narrow = clientrect(mainwnd).right;
    int low = clientrect(mainwnd).bottom;
    // Rows "#.#.#." and columns 0, 2 and 4 hold three runs each, so both depths become 3 without a
    // restart.
    useboard({"#.#.#.", "......", "#.#.#.", "......", "#.#.#.", "......"});
    ASSERT_EQ(vclues.maxclues, 3);
    ASSERT_EQ(hclues.maxclues, 3);
    // 9 * 19 + 11 = 182 in client width, above the 150 floor, and 9 * 19 + 59 = 230 in height.
    EXPECT_EQ(clientrect(mainwnd).right, (3 + 6) * 19 + 11);
    EXPECT_GT(clientrect(mainwnd).right, narrow);
    EXPECT_EQ(clientrect(mainwnd).bottom, (3 + 6) * 19 + 59);
    EXPECT_GT(clientrect(mainwnd).bottom, low);
    expectplaces();
}

// A window narrow enough that its menu bar wraps measures a frame one bar line too
// tall; the layout's second pass takes the frame again at the new width.
TEST_F(Layout, ASecondPassCorrectsTheHeightWhenTheMenuBarStopsWrapping) {
    start();
    const int B = blocksize, X = xblocks, Y = yblocks;
    const int P = vclues.maxclues, Q = hclues.maxclues;
    RECT outer;
    GetWindowRect(mainwnd, &outer);
    // The frame height with the menu bar on one line, taken at the width start() chose.
    const int oneline = heightof(outer) - clientrect(mainwnd).bottom;
    // Forty pixels wide makes the bar wrap; the assertion checks that premise so the test cannot
    // pass without it.
    SetWindowPos(mainwnd, nullptr, 0, 0, 40, heightof(outer), SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(mainwnd, &outer);
    ASSERT_GT(heightof(outer) - clientrect(mainwnd).bottom, oneline) << "the narrow window's bar wraps";

    sizewindows();
    run();
    GetWindowRect(mainwnd, &outer);
    // After the layout widens the window the frame is one bar line again, and the client height is
    // the full formula rather than one bar line short.
    EXPECT_EQ(heightof(outer) - clientrect(mainwnd).bottom, oneline);
    EXPECT_EQ(clientrect(mainwnd).bottom, (Q + Y) * B + 59);
    // The frame width is measured after the layout, at the window's final size.
    EXPECT_EQ(widthof(outer), std::max(150, (P + X) * B + widthof(outer) - clientrect(mainwnd).right + 11));
    expectplaces();
}
