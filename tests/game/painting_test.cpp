// Painting, checked on the pixels the screen shows: board cells, guide lines, the
// status strip's groove and the displays' bevels.
#include "tests/game/fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "puzzle/board.h"
#include "puzzle/clues.h"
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

// A picture of each level as a player sees it, after some play: a few cells
// cleared and flagged and a clue ticked. The PNG shows the window as the screen
// does, and the screen shows the play: cleared cells flat, flags on raised
// cells, the ticked clue on its dark ground beside unticked ones. With
// PIXELSIFTER_SNAPSHOTS set the pictures are kept in that directory for people
// to look at.
class Snapshot : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // The PNG's pixel at a client position of `hwnd`, or 0xFFFFFFFF outside it.
    COLORREF inpicture(SDL_Surface* picture, HWND hwnd, int x, int y) {
        RECT frame;
        GetWindowRect(mainwnd, &frame);
        POINT at{x, y};
        ClientToScreen(hwnd, &at);
        int px = at.x - frame.left, py = at.y - frame.top;
        if (px < 0 || py < 0 || px >= picture->w || py >= picture->h) return 0xFFFFFFFF;
        Uint32 pixel = static_cast<const Uint32*>(picture->pixels)[py * (picture->pitch / 4) + px];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, picture->format, &r, &g, &b);
        return RGB(r, g, b);
    }

    // Every pixel of the rectangle in the PNG is the one on the screen (a part
    // of a child that reaches past the window's edge shows in neither).
    void expectsameasscreen(SDL_Surface* picture, HWND hwnd, RECT area, const std::string& what) {
        int differ = 0, compared = 0;
        for (int y = area.top; y < area.bottom; y++)
            for (int x = area.left; x < area.right; x++) {
                COLORREF shown = inpicture(picture, hwnd, x, y);
                if (shown == 0xFFFFFFFF) continue;
                compared++;
                if (shown != headless::Pixel(hwnd, x, y)) differ++;
            }
        EXPECT_GT(compared, 0) << what << " is not in the picture";
        EXPECT_EQ(differ, 0) << what << ": pixels of the picture that differ from the screen";
    }
};

TEST_P(Snapshot, ShowsThePlayAsTheScreenDoes) {
    writefile("Pixelsifter.ini", "Pixelsifter 14\r\n" + std::to_string(GetParam()) + " 0 1 0 10 5 20 0\r\n");
    start();
    for (int x = 0; x < 3; x++) clickcell(x, 0, realblock[x][0] ? RIGHT : LEFT);
    // The first number of the first row that has one is ticked.
    int row = 0;
    while (row < yblocks && vclues.line[row].numclues == 0) row++;
    ASSERT_LT(row, yblocks) << "a board without a mine";
    const RECT ticked = vclues.line[row].clue[0].rect;
    headless::Click(vclues.cluedispwnd, ticked.left + 2, ticked.top + 2);
    run();
    ASSERT_EQ(vclues.line[row].clue[0].ticked, 1);

    std::string name = "level" + std::to_string(GetParam()) + ".png";
    const char* keep = std::getenv("PIXELSIFTER_SNAPSHOTS");
    std::string path = keep ? std::string(keep) + "/" + name : name;
    ASSERT_TRUE(headless::SavePNG(mainwnd, path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    RECT frame;
    GetWindowRect(mainwnd, &frame);
    EXPECT_EQ(picture->w, widthof(frame));
    EXPECT_EQ(picture->h, heightof(frame));

    // The play on the screen.
    for (int x = 0; x < 3; x++) {
        SCOPED_TRACE("cell " + std::to_string(x) + ",0");
        const int L = x * blocksize;
        if (realblock[x][0]) {
            EXPECT_EQ(headless::Pixel(gamewnd, L + 5, 0), WHITE) << "a flagged cell stays raised";
            EXPECT_TRUE(showsbitmap(gamewnd, blpic[0], L + 6, 5)) << "the flag";
        } else {
            EXPECT_EQ(headless::Pixel(gamewnd, L + 5, 0), DARKGREY) << "a cleared cell is flat";
            EXPECT_EQ(headless::Pixel(gamewnd, L + 5, 5), FACEGREY);
        }
    }
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, ticked.left, ticked.top), DARKGREY) << "the ticked clue";
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, ticked.right - 1, ticked.bottom - 1), DARKGREY);
    const RECT unticked = vclues.line[row].numclues > 1 ? vclues.line[row].clue[1].rect : hclues.line[0].clue[0].rect;
    HWND untickedwnd = vclues.line[row].numclues > 1 ? vclues.cluedispwnd : hclues.cluedispwnd;
    EXPECT_EQ(headless::Pixel(untickedwnd, unticked.left, unticked.top), FACEGREY) << "an unticked clue";

    // The same in the picture, pixel for pixel: the played cells, the ticked
    // clue, an unticked one, and the whole of the board and the status strip.
    expectsameasscreen(picture, gamewnd, RECT{0, 0, 3 * blocksize, blocksize}, "the played cells");
    expectsameasscreen(picture, vclues.cluedispwnd, ticked, "the ticked clue");
    expectsameasscreen(picture, untickedwnd, unticked, "an unticked clue");
    expectsameasscreen(picture, gamewnd, clientrect(gamewnd), "the board");
    expectsameasscreen(picture, statuswnd, clientrect(statuswnd), "the status strip");
    EXPECT_EQ(inpicture(picture, vclues.cluedispwnd, ticked.left + 1, ticked.top + 1), DARKGREY);
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Levels, Snapshot, ::testing::Values(0, 1, 2));
