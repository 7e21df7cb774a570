/*
 * Shared scaffolding for the game tests: each test gets a fresh temporary working directory and
 * reset game globals, starts the program under the headless host, and drives it with synthetic
 * clicks and keys. runpending pumps queued messages through the main window and the accelerator
 * table until idle, so state can be checked right after each input. KnownBoardTest adds a fixed 6
 * by 6 board. The helpers read results back as cell strings, window rectangles, menu check marks
 * and pixel comparisons of bitmaps and digit displays. The order is SetUp, then start(), then
 * useboard or input; TearDown stops the host and deletes the directory.
 */
#include "tests/game/fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "puzzle/newgame.h"
#include "puzzle/repair.h"
#include "records/besttimes.h"
#include "records/settings.h"
#include "resources/resources.h"
#include "ui/dialogs.h"
#include "ui/graphics.h"
#include "ui/shell.h"
#include "ui/windows.h"

// Resets every global the tests touch to fixed values, so one test's game, options, windows and
// repair state do not leak into the next; window handles are only set to null here.
void resetgameglobals() {
    std::memset(realblock, 0, sizeof realblock);
    std::memset(block, 0, sizeof block);
    level = 0;
    xblocks = 10;
    yblocks = 10;
    mines = 10;
    blocksize = 16;
    playing = false;
    minesleft = 0;
    exactmines = false;
    drawstate = 0;
    starttime = 0;
    disptime = 0;
    acctime = 0;
    timecheck = 0;
    lastname[0] = '\0';
    buttonswap = 0;
    useqmarks = 0;
    showhundredths = 0;
    colourblanks = 0;
    thickgrid = 0;
    allowdragging = 1;
    upload = 1;

    customx = 10;
    customy = 5;
    custommines = 20;
    tourncrypt[0] = tenddate[0] = acctcode[0] = '\0';
    tbest = 0;
    tx = ty = tmines = 0;
    tourncode[0] = '\0';
    // The best-time table is reset through resethiscores rather than zeroed.
    resethiscores(hiscore);
    loadedver = 0;

    std::memset(&vclues, 0, sizeof vclues);
    std::memset(&hclues, 0, sizeof hclues);
    mainwnd = backwnd = gridwnd = viewwnd = gamewnd = nullptr;
    statuswnd = timerwnd = mineswnd = gamebutton = nullptr;
    menu = nullptr;
    hinst = nullptr;

    repairing = false;
    deferredcommand = 0;
    quitduringrepair = false;
    quitcode = 0;
    cancel = 0;
    progdlg = nullptr;
    setrepairprogress(nullptr);
}

void GameTest::SetUp() {
    // Keeps the old working directory so that TearDown can return to it before removing the
    // temporary one.
    olddir = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "pixelsifter-game-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so afterwards pattern holds the
    // created path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    workdir = pattern;
    std::filesystem::current_path(workdir);  // the game opens its files by bare name
    resetgameglobals();
}

void GameTest::TearDown() {
    // Idle steps are cleared before the host stops, so none that this test registered can run in a
    // later test.
    headless::ClearIdleSteps();
    headless::Stop();
    std::filesystem::current_path(olddir);
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(workdir, ignored);
}

// Rows run from the top and '#' marks a mine; (0,0) is a mine, which tests click to lose.
const std::vector<std::string> KNOWNBOARD = {
    "#..#..",
    "..##..",
    "......",
    "##...#",
    ".....#",
    ".#....",
};

void KnownBoardTest::SetUp() {
    GameTest::SetUp();
    // With no settings file, start() leaves the game at beginner, whose 6 by 6 size matches
    // KNOWNBOARD.
    start();
    useboard(KNOWNBOARD);
}

void GameTest::start() {
    headless::Options options;
    // scale is the fixture's own member; a failed ASSERT below leaves only start(), not the
    // calling test.
    options.scale = scale;
    HINSTANCE instance = headless::Start(&programresources, options);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(startprogram(instance, SW_SHOW));
    run();
}

void GameTest::useboard(const std::vector<std::string>& rows) {
    ASSERT_EQ((int)rows.size(), yblocks);
    for (int y = 0; y < yblocks; y++) {
        ASSERT_EQ((int)rows[y].size(), xblocks) << "row " << y;
        // Row strings are indexed [y][x] but stored as realblock[x][y]; a row of the wrong length
        // stops the copy with the earlier rows already written.
        for (int x = 0; x < xblocks; x++) realblock[x][y] = rows[y][x] == '#' ? 1 : 0;
    }
    // The old board window is destroyed before startgame, which builds the new game on realblock.
    DestroyWindow(backwnd);
    startgame();
    run();
}

void GameTest::run() {
    runpending();
}

std::string GameTest::settingsfile() const {
    std::string text;
    readfile("Pixelsifter.ini", text);
    return text;
}

void GameTest::writefile(const std::string& name, const std::string& content) const {
    std::ofstream out(name, std::ios::binary);
    out << content;
}

void runpending() {
    // The accelerators are loaded from hinst on each call, so function keys become commands here
    // just as in the program's own loop.
    HACCEL accelerators = LoadAcceleratorsA(hinst, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    headless::RunUntilIdle(mainwnd, accelerators);
}

bool readfile(const std::string& name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened returns false and leaves text unchanged, which is why
    // settingsfile returns "" for a missing file.
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

POINT cellcentre(int x, int y) {
    // Centre pixel of cell (x, y); with a blocksize of 19, cell (2, 3) gives (47, 66).
    return POINT{x * blocksize + blocksize / 2, y * blocksize + blocksize / 2};
}

void clickcell(int x, int y, int button, DWORD keys) {
    POINT p = cellcentre(x, y);
    headless::Click(gamewnd, p.x, p.y, button, keys);
    runpending();
}

// Clears every empty cell except (keepx, keepy), column by column, so a single click on that cell
// then wins.
void clearallbut(int keepx, int keepy) {
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++)
            if (!realblock[x][y] && !(x == keepx && y == keepy)) clickcell(x, y, LEFT);
}

void flagallmines() {
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++)
            if (realblock[x][y]) clickcell(x, y, RIGHT);
}

RECT placement(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    POINT topleft = {r.left, r.top};
    // The window's screen top-left is converted to its parent's client coordinates; width and
    // height are kept.
    ScreenToClient(GetParent(hwnd), &topleft);
    return RECT{topleft.x, topleft.y, topleft.x + (r.right - r.left), topleft.y + (r.bottom - r.top)};
}

int widthof(const RECT& r) { return r.right - r.left; }
int heightof(const RECT& r) { return r.bottom - r.top; }

RECT clientrect(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    GetClientRect(hwnd, &r);
    return r;
}

HBITMAP currentface() {
    // The face button's current picture, for comparison with the face bitmaps.
    return (HBITMAP)SendMessageA(gamebutton, BM_GETIMAGE, IMAGE_BITMAP, 0);
}

bool menuchecked(int id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

::testing::AssertionResult showsbitmap(HWND hwnd, HBITMAP bitmap, int x, int y) {
    BITMAP size = {};
    // A null handle, or one whose size cannot be read, fails at once.
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof size, &size) == 0) {
        return ::testing::AssertionFailure() << "no bitmap";
    }
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Pixel by pixel against the window at offset (x, y); it stops at the first mismatch and
    // reports its place in the picture.
    for (int j = 0; j < size.bmHeight && result; j++) {
        for (int i = 0; i < size.bmWidth && result; i++) {
            COLORREF want = GetPixel(memory, i, j);
            COLORREF shown = headless::Pixel(hwnd, x + i, y + j);
            if (want != shown) {
                result = ::testing::AssertionFailure() << "differs at (" << i << ", " << j << ") of the picture at ("
                                                       << x << ", " << y << ")";
            }
        }
    }
    // The memory DC's original object is selected back in before the DC is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    return result;
}

// Digit d is drawn at (1 + 13 d, 1) from numpic.
::testing::AssertionResult showsdigits(HWND display, int value) {
    // Three places, hundreds first: 3 gives 0,0,3 and 999 gives 9,9,9; any value above 999 keeps
    // only its last three digits.
    int digits[3] = {(value / 100) % 10, (value / 10) % 10, value % 10};
    for (int place = 0; place < 3; place++) {
        ::testing::AssertionResult shown = showsbitmap(display, numpic[digits[place]], 1 + 13 * place, 1);
        if (!shown) return shown << " (digit " << place << " of " << value << ")";
    }
    return ::testing::AssertionSuccess();
}

std::string cellstates() {
    std::string text;
    for (int y = 0; y < yblocks; y++) {
        // Each cell becomes '0' plus its state, one line per row from the top.
        for (int x = 0; x < xblocks; x++) text += char('0' + block[x][y]);
        text += '\n';
    }
    return text;
}
