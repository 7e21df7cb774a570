// Drags: a press sets the state that moving with one button held paints onto the
// cells passed over.
#include "tests/game/fixture.h"

#include <cctype>

#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "ui/windows.h"

namespace {

struct Mark {
    int x, rightpresses;  // on row 2: right presses before the drag (question marks on)
    bool clear = false;   // or a left press
};

struct Move {
    int x, y;  // pixels in the board window
    DWORD keys;
};

// The centre of cell (x, 2), the empty row of the board.
Move over(int x, DWORD keys) { return Move{x * 19 + 9, 2 * 19 + 9, keys}; }

struct DragCase {
    const char* name;
    int useqmarks;
    int buttonswap;
    std::vector<Mark> marks;
    int button;  // pressed on cell (0, 2)
    std::vector<Move> moves;
    const char* row;  // row 2 afterwards
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

std::string row2() {
    std::string text;
    for (int x = 0; x < xblocks; x++) text += char('0' + block[x][2]);
    return text;
}

class Drag : public KnownBoardTest, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(Drag, PaintsWhatThePressLeft) {
    const DragCase& c = GetParam();
    useqmarks = c.useqmarks;
    buttonswap = c.buttonswap;
    for (const Mark& m : c.marks) {
        if (m.clear) clickcell(m.x, 2, buttonswap ? RIGHT : LEFT);
        for (int i = 0; i < m.rightpresses; i++) clickcell(m.x, 2, buttonswap ? LEFT : RIGHT);
    }
    POINT start = cellcentre(0, 2);
    headless::MouseDown(gamewnd, start.x, start.y, c.button, c.button == LEFT ? MK_LBUTTON : MK_RBUTTON);
    run();
    for (const Move& m : c.moves) {
        headless::MouseMove(gamewnd, m.x, m.y, m.keys);
        run();
    }
    EXPECT_EQ(row2(), c.row);
    EXPECT_TRUE(playing);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Drag,
    ::testing::Values(
        DragCase{"clear", 0, 0, {}, LEFT, {over(1, MK_LBUTTON), over(2, MK_LBUTTON), over(3, MK_LBUTTON)}, "222200"},
        DragCase{"clear over marks and flags",
                 1,
                 0,
                 {{1, 2}, {2, 1}},
                 LEFT,
                 {over(1, MK_LBUTTON), over(2, MK_LBUTTON), over(3, MK_LBUTTON)},
                 "221200"},
        DragCase{"flag",
                 1,
                 0,
                 {{2, 2}, {3, 0, true}},
                 RIGHT,
                 {over(1, MK_RBUTTON), over(2, MK_RBUTTON), over(3, MK_RBUTTON), over(4, MK_RBUTTON)},
                 "111210"},
        DragCase{"question mark",
                 1,
                 0,
                 {{0, 1}, {2, 1}},
                 RIGHT,
                 {over(1, MK_RBUTTON), over(2, MK_RBUTTON), over(3, MK_RBUTTON)},
                 "551500"},
        DragCase{"uncover from a question mark",
                 1,
                 0,
                 {{0, 2}, {1, 1}, {2, 2}},
                 RIGHT,
                 {over(1, MK_RBUTTON), over(2, MK_RBUTTON), over(3, MK_RBUTTON)},
                 "000000"},
        DragCase{"uncover from a flag",
                 0,
                 0,
                 {{0, 1}, {1, 1}, {3, 1}},
                 RIGHT,
                 {over(1, MK_RBUTTON), over(2, MK_RBUTTON), over(3, MK_RBUTTON)},
                 "000000"},
        DragCase{"left button never paints a flag", 0, 0, {}, RIGHT, {over(1, MK_LBUTTON)}, "100000"},
        DragCase{"right button never clears", 0, 0, {}, LEFT, {over(1, MK_RBUTTON)}, "200000"},
        DragCase{"shift stops", 0, 0, {}, LEFT, {over(1, MK_LBUTTON | MK_SHIFT)}, "200000"},
        DragCase{"ctrl stops", 0, 0, {}, LEFT, {over(1, MK_LBUTTON | MK_CONTROL)}, "200000"},
        DragCase{"releasing shift resumes",
                 0,
                 0,
                 {},
                 LEFT,
                 {over(1, MK_LBUTTON | MK_SHIFT), over(2, MK_LBUTTON)},
                 "202000"},
        DragCase{"two buttons stop", 0, 0, {}, LEFT, {over(1, MK_LBUTTON | MK_RBUTTON)}, "200000"},
        DragCase{"middle button repeats the last state", 0, 0, {}, LEFT, {over(1, MK_MBUTTON)}, "220000"},
        DragCase{"boundary pixels paint nothing",
                 0,
                 0,
                 {},
                 LEFT,
                 {Move{19, 2 * 19 + 9, MK_LBUTTON}, Move{2 * 19 + 9, 2 * 19, MK_LBUTTON},
                  Move{3 * 19 + 9, 3 * 19, MK_LBUTTON}, Move{4 * 19 + 1, 2 * 19 + 1, MK_LBUTTON}},
                 "200020"},
        DragCase{"a press on a cleared cell paints nothing",
                 0,
                 0,
                 {{0, 0, true}},
                 LEFT,
                 {over(1, MK_LBUTTON), over(2, MK_LBUTTON)},
                 "200000"},
        DragCase{"a clear press on a flag paints nothing", 0, 0, {{0, 1}}, LEFT, {over(1, MK_LBUTTON)}, "100000"},
        DragCase{"swapped: right clears", 0, 1, {}, RIGHT, {over(1, MK_RBUTTON), over(2, MK_RBUTTON)}, "222000"},
        DragCase{"swapped: left flags", 0, 1, {}, LEFT, {over(1, MK_LBUTTON), over(2, MK_LBUTTON)}, "111000"},
        DragCase{"swapped: left never clears", 0, 1, {}, RIGHT, {over(1, MK_LBUTTON)}, "200000"},
        DragCase{"swapped: right never flags", 0, 1, {}, LEFT, {over(1, MK_RBUTTON)}, "100000"}),
    [](const auto& tested) {
        std::string name;
        for (const char* p = tested.param.name; *p; p++) name += isalnum((unsigned char)*p) ? *p : '_';
        return name;
    });

using DragAcrossWindows = KnownBoardTest;

TEST_F(DragAcrossWindows, ADragThatClearsAMineLosesAndPaintsNoMore) {
    POINT p = cellcentre(2, 3);
    headless::MouseDown(gamewnd, p.x, p.y, LEFT, MK_LBUTTON);
    for (int x : {3, 4, 5}) {
        POINT q = cellcentre(x, 3);
        headless::MouseMove(gamewnd, q.x, q.y, MK_LBUTTON);
    }
    POINT after = cellcentre(4, 2);
    headless::MouseMove(gamewnd, after.x, after.y, MK_LBUTTON);
    run();
    EXPECT_EQ(block[4][3], CELL_CLEARED);
    EXPECT_EQ(block[5][3], CELL_EXPLODED);
    EXPECT_EQ(block[4][2], CELL_COVERED);
    EXPECT_FALSE(playing);
}

// A left press on a clue number leaves "uncover" to paint: a drag from there onto
// the board turns flags back into covered cells.
TEST_F(DragAcrossWindows, ADragFromAClueStripUncoversFlags) {
    clickcell(1, 2, RIGHT);
    clickcell(2, 2, RIGHT);
    ASSERT_EQ(drawstate, CELL_FLAGGED);
    headless::MouseDown(vclues.cluedispwnd, 3, 3, LEFT, MK_LBUTTON);
    run();
    EXPECT_EQ(drawstate, 0);
    for (int x : {1, 2}) {
        POINT q = cellcentre(x, 2);
        headless::MouseMove(gamewnd, q.x, q.y, MK_LBUTTON);
    }
    run();
    EXPECT_EQ(row2(), "000000");
}

// The mouse is not captured: outside the board a drag does nothing, and back on it
// the same drag goes on.
TEST_F(DragAcrossWindows, ADragGoesOnAfterLeavingTheBoard) {
    POINT p = cellcentre(0, 2);
    headless::MouseDown(gamewnd, p.x, p.y, LEFT, MK_LBUTTON);
    headless::MouseMove(statuswnd, 30, 5, MK_LBUTTON);
    POINT q = cellcentre(3, 2);
    headless::MouseMove(gamewnd, q.x, q.y, MK_LBUTTON);
    run();
    EXPECT_EQ(row2(), "200200");
}

// Nor do the windows it crosses take it: a drag over the face button and out of
// the main window goes on when it comes back, and its release over the face is
// no click.
TEST_F(DragAcrossWindows, ADragOverTheFaceAndOutOfTheWindowGoesOnAndClicksNothing) {
    HWND board = backwnd;
    POINT p = cellcentre(0, 2);
    headless::MouseDown(gamewnd, p.x, p.y, LEFT, MK_LBUTTON);
    headless::MouseMove(gamebutton, 12, 12, MK_LBUTTON);
    headless::MouseMove(mainwnd, -20, -20, MK_LBUTTON);
    POINT q = cellcentre(3, 2);
    headless::MouseMove(gamewnd, q.x, q.y, MK_LBUTTON);
    headless::MouseUp(gamebutton, 12, 12, LEFT);
    run();
    EXPECT_EQ(row2(), "200200");
    EXPECT_EQ(backwnd, board) << "no new game";
    EXPECT_TRUE(playing);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The face button is held from its press to its release wherever that happens:
// dragged over the board it paints no cells, released there it starts no game
// and pops up, and a later drag from the board onto it is no click either.
TEST_F(DragAcrossWindows, AFacePressReleasedOverTheBoardStartsNoGameAndPopsUp) {
    clickcell(1, 0, LEFT);  // a cleared cell; drawstate now paints clearing
    HWND board = backwnd;
    std::string before = cellstates();
    auto faceheld = [this] {
        run();
        return headless::Pixel(gamebutton, 0, 0) == BLACK;
    };

    headless::MouseDown(gamebutton, 12, 12, LEFT, MK_LBUTTON);
    EXPECT_TRUE(faceheld());
    for (int x : {2, 3, 4}) {
        POINT q = cellcentre(x, 2);
        headless::MouseMove(gamewnd, q.x, q.y, MK_LBUTTON);
    }
    EXPECT_FALSE(faceheld()) << "away from the face it is drawn up";
    POINT q = cellcentre(4, 2);
    headless::MouseUp(gamewnd, q.x, q.y, LEFT);
    EXPECT_FALSE(faceheld());
    EXPECT_EQ(cellstates(), before) << "the board saw nothing of the face's press";
    EXPECT_EQ(backwnd, board) << "no new game";

    POINT r = cellcentre(0, 4);
    headless::MouseDown(gamewnd, r.x, r.y, LEFT, MK_LBUTTON);
    headless::MouseMove(gamebutton, 12, 12, MK_LBUTTON);
    headless::MouseUp(gamebutton, 12, 12, LEFT);
    EXPECT_FALSE(faceheld());
    EXPECT_EQ(block[0][4], CELL_CLEARED) << "the board took its own press";
    EXPECT_EQ(backwnd, board) << "no new game";
    EXPECT_TRUE(playing);
}
