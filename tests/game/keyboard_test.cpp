// Playing from the keyboard: the cursor keys, Space and F on the known board, the
// painting with Shift, the cursor's look and what takes it away, and the places
// where the keys must not reach the board.
#include "tests/game/fixture.h"

#include <sstream>

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "resources/resources.h"
#include "ui/cellactions.h"
#include "ui/graphics.h"
#include "ui/keyboard.h"
#include "ui/shell.h"
#include "ui/windows.h"

namespace {

// Keys as a short script, one token per key, separated by spaces:
//   L R U D   the arrows      H E   Home and End
//   S F I     Space, F, Insert
//   a leading ^ holds Ctrl, a leading + holds Shift (both may come, "+^R");
//   c3,2 and r3,2 are left and right clicks on cell (3, 2).
void keys(const std::string& script) {
    std::istringstream tokens(script);
    std::string token;
    while (tokens >> token) {
        if (token[0] == 'c' || token[0] == 'r') {
            int x = 0, y = 0;
            char comma = 0;
            std::istringstream(token.substr(1)) >> x >> comma >> y;
            clickcell(x, y, token[0] == 'c' ? LEFT : RIGHT);
            continue;
        }
        BYTE mods = 0;
        size_t at = 0;
        for (; at < token.size() && (token[at] == '^' || token[at] == '+'); at++) {
            mods |= token[at] == '^' ? FCONTROL : FSHIFT;
        }
        ASSERT_EQ(at + 1, token.size()) << "bad token " << token;
        WORD vk = 0;
        switch (token[at]) {
        case 'L': vk = VK_LEFT; break;
        case 'R': vk = VK_RIGHT; break;
        case 'U': vk = VK_UP; break;
        case 'D': vk = VK_DOWN; break;
        case 'H': vk = VK_HOME; break;
        case 'E': vk = VK_END; break;
        case 'S': vk = VK_SPACE; break;
        case 'F': vk = 'F'; break;
        case 'I': vk = VK_INSERT; break;
        default: FAIL() << "bad token " << token;
        }
        headless::Key(vk, mods);
        runpending();
    }
}

std::string row(int y) {
    std::string text;
    for (int x = 0; x < xblocks; x++) text += char('0' + block[x][y]);
    return text;
}

// Every pixel of the board window, to compare pictures with and without the cursor.
std::vector<COLORREF> boardpixels() {
    RECT r = clientrect(gamewnd);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; y++)
        for (int x = 0; x < r.right; x++) pixels.push_back(headless::Pixel(gamewnd, x, y));
    return pixels;
}

// The first pixel where two board pictures differ, as text; "" when they agree.
std::string firstdifference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    if (a.size() != b.size()) return "the pictures differ in size";
    int width = clientrect(gamewnd).right;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i] != b[i]) {
            int x = (int)i % width, y = (int)i / width;
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of cell " +
                   std::to_string(x / blocksize) + "," + std::to_string(y / blocksize);
        }
    }
    return "";
}

class Keys : public KnownBoardTest {
protected:
    void SetUp() override {
        KnownBoardTest::SetUp();
        hiscore[0][0].seconds = 0;  // a win beats no record, so no name dialog opens
    }
};

}  // namespace

TEST_F(Keys, ABeginnerGameIsWonWithTheKeysAlone) {
    std::string script = "R";  // shows the cursor on the top-left cell
    for (int y = 0; y < yblocks; y++) {
        script += " H";
        for (int x = 0; x < xblocks; x++) {
            if (!realblock[x][y]) script += " S";
            script += " R";
        }
        script += " D";
    }
    keys(script);
    EXPECT_FALSE(playing);
    EXPECT_EQ(currentface(), facepic[FACE_WON]);
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++) EXPECT_EQ(block[x][y], 2 - realblock[x][y]) << x << "," << y;
    EXPECT_FALSE(cursorshown) << "the cursor goes with the end of the game";
}

TEST_F(Keys, SpaceOnAMineLoses) {
    keys("R R R S");  // (2, 0) is empty
    ASSERT_TRUE(playing);
    keys("R S");      // (3, 0) holds a mine
    EXPECT_FALSE(playing);
    EXPECT_EQ(block[3][0], CELL_EXPLODED);
    EXPECT_EQ(block[0][0], CELL_MINESHOWN);
    EXPECT_EQ(currentface(), facepic[FACE_LOST]);
    EXPECT_FALSE(cursorshown);
    EXPECT_EQ(headless::Pixel(gamewnd, 3 * 19 + 1, 1), RED) << "no cursor left on the exploded cell";

    std::string before = cellstates();
    keys("R L S F");
    EXPECT_EQ(cellstates(), before) << "after the game the keys do nothing";
    EXPECT_FALSE(cursorshown);
}

struct FlagKeyCase {
    const char* key;  // "F" or "I"
    int useqmarks;
    int buttonswap;
    std::vector<int> states;  // of the cursor's cell after each press
};

void PrintTo(const FlagKeyCase& c, std::ostream* os) {
    *os << (c.key[0] == 'F' ? "F" : "Insert") << ", question marks " << (c.useqmarks ? "on" : "off")
        << (c.buttonswap ? ", buttons swapped" : "");
}

class FlagKey : public Keys, public ::testing::WithParamInterface<FlagKeyCase> {};

TEST_P(FlagKey, CyclesLikeTheFlaggingButton) {
    const FlagKeyCase& c = GetParam();
    useqmarks = c.useqmarks;
    buttonswap = c.buttonswap;
    keys("R D D");  // cell (0, 2), empty
    for (size_t i = 0; i < c.states.size(); i++) {
        keys(c.key);
        EXPECT_EQ(block[0][2], c.states[i]) << "after press " << i + 1;
    }
    EXPECT_EQ(row(2), "000000") << "only the cursor's cell changes";
    keys("S");
    EXPECT_EQ(block[0][2], CELL_CLEARED) << "Space clears, whatever the buttons are swapped to";
    keys("F");
    EXPECT_EQ(block[0][2], CELL_CLEARED) << "a cleared cell cannot be flagged";
}

INSTANTIATE_TEST_SUITE_P(Cycles, FlagKey,
                         ::testing::Values(FlagKeyCase{"F", 0, 0, {1, 0, 1, 0}},
                                           FlagKeyCase{"F", 1, 0, {1, 5, 0, 1, 5, 0}},
                                           FlagKeyCase{"I", 1, 0, {1, 5, 0}},
                                           FlagKeyCase{"F", 1, 1, {1, 5, 0}}));

TEST_F(Keys, SpaceLeavesAFlagAndClearsAQuestionMark) {
    useqmarks = 1;
    keys("R R F S");
    EXPECT_EQ(block[1][0], CELL_FLAGGED);
    keys("F S");
    EXPECT_EQ(block[1][0], CELL_CLEARED);
}

// A held key repeats its press with the "was down" bit (30) set, as the desktop
// backend reports the keyboard's auto-repeat.
TEST_F(Keys, AHeldKeyActsOnceButAHeldArrowKeepsMoving) {
    const LPARAM repeat = 1 | (1L << 30);
    keys("R F");
    ASSERT_EQ(block[0][0], CELL_FLAGGED);
    for (int i = 0; i < 3; i++) SendMessageA(mainwnd, WM_KEYDOWN, 'F', repeat);
    run();
    EXPECT_EQ(block[0][0], CELL_FLAGGED) << "holding F does not cycle the flag away";
    for (int i = 0; i < 3; i++) SendMessageA(mainwnd, WM_KEYDOWN, VK_RIGHT, repeat);
    run();
    EXPECT_EQ(cursorx, 3);
    SendMessageA(mainwnd, WM_KEYDOWN, VK_SPACE, repeat);
    run();
    EXPECT_EQ(block[3][0], CELL_COVERED) << "a repeated Space does not clear: (3, 0) holds a mine";
    EXPECT_TRUE(playing);
}

struct MoveCase {
    const char* script;
    int x, y;  // where the cursor stands afterwards
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class Moves : public Keys, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, TakeTheCursorThere) {
    const MoveCase& c = GetParam();
    std::string before = cellstates();
    keys(c.script);
    ASSERT_TRUE(cursorshown);
    EXPECT_EQ(cursorx, c.x);
    EXPECT_EQ(cursory, c.y);
    EXPECT_EQ(cellstates(), before) << "moving changes no cell";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Moves,
    ::testing::Values(MoveCase{"D", 0, 0},                  // the first key only shows the cursor
                      MoveCase{"^E", 0, 0},                 // whichever key it is
                      MoveCase{"R R D", 1, 1},
                      MoveCase{"R L U", 0, 0},              // the top and left edges stop it
                      MoveCase{"R ^R R ^D D", 5, 5},        // so do the right and bottom edges
                      MoveCase{"R R R R R R R R", 5, 0},
                      MoveCase{"R D D ^R ^L", 0, 2},
                      MoveCase{"R ^D ^U D", 0, 1},
                      MoveCase{"R D R R E", 5, 1},          // End: the row's last cell
                      MoveCase{"R D ^R H", 0, 1},           // Home: its first
                      MoveCase{"r3,4 r3,4 R", 3, 4},        // after a click: on the clicked cell
                      MoveCase{"R R R r4,2 r4,2 L", 4, 2})); // a click moves it, hidden, too

struct PaintCase {
    const char* name;
    int useqmarks;
    const char* script;
    const char* row2;  // row 2 (empty on the known board) afterwards
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class ShiftPaint : public Keys, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(ShiftPaint, PaintsWhatTheLastKeyLeft) {
    const PaintCase& c = GetParam();
    useqmarks = c.useqmarks;
    keys(c.script);
    EXPECT_EQ(row(2), c.row2);
    EXPECT_TRUE(playing);
}

// The cursor starts each script on (0, 0); "R D D" brings it to (0, 2).
INSTANTIATE_TEST_SUITE_P(
    Keys, ShiftPaint,
    ::testing::Values(
        PaintCase{"clearing", 0, "R D D S +R +R", "222000"},
        PaintCase{"clearing to the row's end", 0, "R D D S +E", "222222"},
        PaintCase{"flagging", 0, "R D D F +R +R +R", "111100"},
        PaintCase{"clearing passes flags by", 0, "R D D R R F H S +E", "221222"},
        PaintCase{"clearing question marks", 1, "R D D R R F F H S +E", "222222"},
        PaintCase{"flagging passes cleared cells by", 0, "R D D R R S H F +^R", "112111"},
        PaintCase{"question marks onto covered cells only", 1, "R D D R R F H F F +E", "551555"},
        PaintCase{"unflagging takes flags and question marks away", 1,
                  "R D D R F R F F H F F F +E", "000000"},
        PaintCase{"a key that changed nothing paints nothing", 0, "R D D S R S L S +E", "220000"},
        PaintCase{"a flag under Space paints nothing", 0, "R D D F S +E", "100000"},
        PaintCase{"without Shift nothing is painted", 0, "R D D F R R", "100000"},
        PaintCase{"Shift goes on painting after a plain move", 0, "R D D F R R +R", "100100"},
        PaintCase{"a mouse press forgets the state", 0, "R D D F c5,0 D D D H +E", "100000"},
        PaintCase{"the edge ends the painting", 0, "R D D E F +R +R", "000001"}));

TEST_F(Keys, APressOnTheClosingGridLineHidesTheCursorWhereItWas) {
    keys("R R D");
    headless::Click(gamewnd, xblocks * blocksize, 9);  // past the last cell
    run();
    EXPECT_FALSE(cursorshown);
    keys("L");
    EXPECT_EQ(cursorx, 1) << "shown again on its old cell, not moved";
    EXPECT_EQ(cursory, 1);
}

TEST_F(Keys, ClearingWithShiftStopsAtTheFirstMine) {
    keys("R D D D R R R R S");  // (4, 3) on "##...#"
    ASSERT_EQ(row(3), "000020");
    keys("+^L");
    EXPECT_FALSE(playing);
    EXPECT_EQ(row(3), "362223") << "cleared up to the mine at (1, 3), which exploded; the rest shown";
    EXPECT_FALSE(cursorshown);
}

// What the cursor looks like on each cell a game in play can show, and that it
// leaves no trace.
struct LookCase {
    const char* name;
    const char* setup;  // mouse clicks that make cell (1, 2) what it is
    int colourblanks;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class CursorLook : public Keys, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CursorLook, IsADashedFrameJustInsideTheCell) {
    const LookCase& c = GetParam();
    useqmarks = 1;
    colourblanks = c.colourblanks;
    keys(c.setup);
    keys("c0,2");  // a cleared cell to click on later, which changes nothing
    const std::vector<COLORREF> mouseonly = boardpixels();

    keys("R R R L");  // shown on the clicked (0, 2), then to (1, 2) by way of (2, 2)
    ASSERT_EQ(cursorx, 1);
    ASSERT_EQ(cursory, 2);
    const int s = blocksize, L = 1 * s, T = 2 * s;
    int width = clientrect(gamewnd).right;
    std::vector<COLORREF> shown = boardpixels();
    int changed[4] = {0, 0, 0, 0};  // top, bottom, left, right sides of the frame
    for (int j = 0; j < s; j++) {
        for (int i = 0; i < s; i++) {
            COLORREF before = mouseonly[(T + j) * width + L + i];
            COLORREF now = shown[(T + j) * width + L + i];
            bool frame = i >= 1 && j >= 1 && (i <= 2 || j <= 2 || i >= s - 2 || j >= s - 2);
            if (!frame) {
                EXPECT_EQ(now, before) << "inside or outside the frame at (" << i << ", " << j << ")";
                continue;
            }
            EXPECT_TRUE(now == BLACK || now == WHITE) << "frame pixel (" << i << ", " << j << ") is " << std::hex
                                                       << now;
            if (now == before) continue;
            if (j <= 2) changed[0]++;
            if (j >= s - 2) changed[1]++;
            if (i <= 2) changed[2]++;
            if (i >= s - 2) changed[3]++;
        }
    }
    for (int side = 0; side < 4; side++) EXPECT_GE(changed[side], 8) << "the frame shows on side " << side;
    for (int corner : {0, 1}) {
        EXPECT_EQ(headless::Pixel(gamewnd, L + 1 + corner * (s - 3), T + 1), BLACK) << "corner " << corner;
        EXPECT_EQ(headless::Pixel(gamewnd, L + 1, T + 1 + corner * (s - 3)), BLACK) << "corner " << corner;
    }

    // Elsewhere on the board nothing changed; the cell it left is as it was.
    for (int j = 0; j < (int)shown.size() / width; j++) {
        for (int i = 0; i < width; i++) {
            if (i / s == 1 && j / s == 2) continue;
            ASSERT_EQ(shown[j * width + i], mouseonly[j * width + i]) << "pixel (" << i << ", " << j << ")";
        }
    }

    keys("R");
    keys("L");
    EXPECT_EQ(boardpixels(), shown) << "back where it was, the same picture";
    keys("c0,2");
    EXPECT_FALSE(cursorshown);
    EXPECT_EQ(firstdifference(boardpixels(), mouseonly), "") << "a mouse press takes the cursor away";
}

INSTANTIATE_TEST_SUITE_P(Cells, CursorLook,
                         ::testing::Values(LookCase{"covered", "c0,2", 0},
                                           LookCase{"flagged", "c0,2 r1,2", 0},
                                           LookCase{"question mark", "c0,2 r1,2 r1,2", 0},
                                           LookCase{"cleared", "c0,2 c1,2", 0},
                                           LookCase{"cleared, white", "c0,2 c1,2", 1}));

// A mark drawn straight onto the board survives every paint that does not cover
// its cell, so it shows which cells a move repainted.
TEST_F(Keys, AMoveRepaintsOnlyTheCellItLeftAndTheCellItReached) {
    const COLORREF MARK = RGB(0, 255, 0);
    keys("R");
    HDC dc = GetDC(gamewnd);
    for (int x = 1; x < 5; x++) SetPixel(dc, x * 19 + 9, 9, MARK);
    SetPixel(dc, 9, 9, MARK);
    ReleaseDC(gamewnd, dc);
    keys("^R");
    EXPECT_NE(headless::Pixel(gamewnd, 9, 9), MARK) << "the cell it left";
    for (int x = 1; x < 5; x++) EXPECT_EQ(headless::Pixel(gamewnd, x * 19 + 9, 9), MARK) << "cell " << x << ",0";
    keys("^L");
    for (int x = 1; x < 5; x++) EXPECT_EQ(headless::Pixel(gamewnd, x * 19 + 9, 9), MARK) << "cell " << x << ",0";
}

TEST_F(Keys, TheCursorCoversAGuideLineAndGivesItBack) {
    SendMessageA(mainwnd, WM_COMMAND, CMD_INTERMEDIATE, 0);
    run();
    ASSERT_EQ(xblocks, 10);
    const std::vector<COLORREF> mouseonly = boardpixels();
    keys("R R R R R");  // (4, 0), whose last pixel column is the guide line
    EXPECT_NE(headless::Pixel(gamewnd, 5 * 19 - 1, 5), headless::Pixel(gamewnd, 5 * 19 - 1, 7));
    keys("R");
    headless::Click(gamewnd, 10, 10, 2);  // the middle button acts on no cell, but hides the cursor
    run();
    EXPECT_FALSE(cursorshown);
    EXPECT_EQ(firstdifference(boardpixels(), mouseonly), "");
}

TEST_F(Keys, ANewGameTakesTheCursorAwayAndStartsItAgainTopLeft) {
    keys("R R R D D");
    ASSERT_TRUE(cursorshown);
    headless::Key(VK_F2);
    run();
    EXPECT_TRUE(playing);
    EXPECT_FALSE(cursorshown);
    RECT r = clientrect(gamewnd);
    for (int y = 0; y < r.bottom; y++)
        for (int x = 0; x < r.right; x++) ASSERT_NE(headless::Pixel(gamewnd, x, y), BLACK) << x << "," << y;
    keys("D");
    EXPECT_EQ(cursorx, 0);
    EXPECT_EQ(cursory, 0);
}

TEST_F(Keys, FunctionKeysKeepTheirCommands) {
    keys("R D");
    headless::Key(VK_F9);
    run();
    EXPECT_EQ(useqmarks, 1);
    keys("F F");
    EXPECT_EQ(block[0][1], CELL_QMARK);
    EXPECT_TRUE(cursorshown) << "a command that starts no game leaves the cursor";
}

// While a dialog or a menu has the keys, the board hears none of them.
TEST_F(Keys, AreIgnoredWhileTheBestTimesTableIsOpen) {
    keys("R D D");
    const std::string before = cellstates();
    bool tableopen = false;
    headless::OnIdle([&] {
        tableopen = headless::FindWindowByTitle("High Scores") != nullptr;
        for (WORD vk : {(WORD)VK_RIGHT, (WORD)'F', (WORD)VK_DOWN, (WORD)VK_INSERT, (WORD)VK_LEFT}) headless::Key(vk);
    });
    headless::OnIdle([&] {
        EXPECT_EQ(cellstates(), before);
        EXPECT_EQ(cursorx, 0);
        EXPECT_EQ(cursory, 2);
        headless::CloseBox(headless::FindWindowByTitle("High Scores"));
    });
    headless::Key(VK_F12);
    run();
    EXPECT_TRUE(tableopen);
    EXPECT_EQ(headless::FindWindowByTitle("High Scores"), nullptr);
    EXPECT_EQ(cellstates(), before);
    EXPECT_EQ(cursory, 2);
    keys("S");
    EXPECT_EQ(block[0][2], CELL_CLEARED) << "the keys reach the board again";
}

TEST_F(Keys, AreIgnoredWhileAMenuIsOpen) {
    const std::string before = cellstates();
    headless::Key(VK_F10);
    run();
    keys("R D F I D");  // the bar's next item, its popup, and keys the popup has no use for
    EXPECT_EQ(cellstates(), before);
    EXPECT_FALSE(cursorshown);
    headless::Key(VK_ESCAPE);
    headless::Key(VK_ESCAPE);
    run();
    keys("R");
    EXPECT_TRUE(cursorshown) << "with the menu closed the keys reach the board";
}

// A press on the face that ends outside it starts no game but leaves the focus on
// the button; the program's own message loop still brings the keys to the board.
TEST_F(Keys, ReachTheBoardAfterAPressOnTheFaceEndsOutsideIt) {
    HWND board = backwnd;
    headless::OnIdle([] {
        headless::MouseDown(gamebutton, 12, 12, LEFT, MK_LBUTTON);
        headless::MouseMove(gamebutton, 12, 200, MK_LBUTTON);
        headless::MouseUp(gamebutton, 12, 200, LEFT);
    });
    headless::OnIdle([&] {
        EXPECT_EQ(GetFocus(), gamebutton);
        EXPECT_EQ(backwnd, board) << "no click, no new game";
        for (WORD vk : {(WORD)VK_RIGHT, (WORD)VK_RIGHT, (WORD)VK_SPACE, (WORD)'F'}) headless::Key(vk);
    });
    headless::OnIdle([&] {
        EXPECT_EQ(backwnd, board) << "Space did not press the face";
        EXPECT_TRUE(cursorshown);
        EXPECT_EQ(block[1][0], CELL_CLEARED);
        headless::CloseBox(mainwnd);
    });
    EXPECT_EQ(messageloop(), 0);
}

// On a high-density screen the cursor is drawn like everything else: at scale 2
// and 3 the board with the cursor is the 1x board with the cursor, each program
// pixel a square of device pixels.
class ScaledCursor : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // The board window's device pixels, the cursor on a flagged cell beside a
    // cleared one, at device scale `s`; `width` and `height` in program pixels.
    std::vector<uint32_t> board(int s, int* width, int* height) {
        if (started) {
            TearDown();
            SetUp();
        }
        started = true;
        scale = s;
        start();
        useboard(KNOWNBOARD);
        keys("c0,2 r1,2 R");
        EXPECT_TRUE(cursorshown);
        POINT origin = {0, 0};
        ClientToScreen(gamewnd, &origin);
        RECT window;
        GetWindowRect(mainwnd, &window);
        RECT client = clientrect(gamewnd);
        *width = client.right;
        *height = client.bottom;
        headless::Picture picture = headless::DevicePicture(mainwnd);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < client.bottom * s; y++) {
            for (int x = 0; x < client.right * s; x++) {
                int px = (origin.x - window.left) * s + x, py = (origin.y - window.top) * s + y;
                pixels.push_back(picture.pixels[size_t(py) * picture.width + px]);
            }
        }
        return pixels;
    }
    bool started = false;
};

TEST_P(ScaledCursor, IsTheOneTimesCursorEnlarged) {
    const int s = GetParam();
    int width = 0, height = 0, bigwidth = 0, bigheight = 0;
    std::vector<uint32_t> one = board(1, &width, &height);
    ASSERT_EQ(one[(2 * 19 + 1) * width + 19 + 1], 0x000000u) << "the 1x cursor's corner on cell (1, 2)";
    std::vector<uint32_t> big = board(s, &bigwidth, &bigheight);
    ASSERT_EQ(bigwidth, width);
    ASSERT_EQ(bigheight, height);
    for (int y = 0; y < height * s; y++) {
        for (int x = 0; x < width * s; x++) {
            ASSERT_EQ(big[size_t(y) * width * s + x], one[size_t(y / s) * width + x / s])
                << "device pixel (" << x << ", " << y << ") at scale " << s;
        }
    }
    keys("R");
    EXPECT_EQ(cursorx, 2) << "the keys act the same at any scale";
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledCursor, ::testing::Values(2, 3));
