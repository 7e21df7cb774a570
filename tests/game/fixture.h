// A started game on the headless backend, in a fresh working directory of its own,
// with every game global back at its value before the first game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up up to the first game on screen, painted.
    void start();
    // Replaces the board of the current level with `rows` ('#' a mine, '.' none,
    // one text per row from the top) and builds a fresh game on it.
    void useboard(const std::vector<std::string>& rows);
    // runpending(), as the tests' steps say it.
    void run();

    // The settings file as written, or "" when there is none.
    std::string settingsfile() const;
    void writefile(const std::string& name, const std::string& content) const;

    std::string workdir;
    std::string olddir;
    int scale = 1;  // the device scale start() runs the headless backend at
};

// The Beginner board most rule tests play on: nine mines, row 2 empty.
extern const std::vector<std::string> KNOWNBOARD;

// A started game on KNOWNBOARD.
class KnownBoardTest : public GameTest {
protected:
    void SetUp() override;
};

// Every game global at its value before the first game.
void resetgameglobals();
// Runs everything pending through the main window's accelerators.
void runpending();
// Reads a whole file; false when it cannot be opened.
bool readfile(const std::string& name, std::string& text);

// Mouse buttons, as the headless input calls number them.
const int LEFT = 0;
const int RIGHT = 1;

// Input on the board, by cell: a press (and release) at the centre of cell (x, y).
void clickcell(int x, int y, int button = LEFT, DWORD keys = 0);
POINT cellcentre(int x, int y);
// Clears every cell without a mine, except the one given.
void clearallbut(int keepx, int keepy);
// Flags every mine.
void flagallmines();

// Where a window stands in its parent's client area, and its size.
RECT placement(HWND hwnd);
int widthof(const RECT& r);
int heightof(const RECT& r);
RECT clientrect(HWND hwnd);

// The face now on the new-game button.
HBITMAP currentface();
bool menuchecked(int id);

// Whether `bitmap` shows unscaled at (x, y) of `hwnd`, pixel for pixel.
::testing::AssertionResult showsbitmap(HWND hwnd, HBITMAP bitmap, int x, int y);

// Whether the three digits shown by a counter or clock window are `value`,
// compared pixel by pixel with the digit bitmaps.
::testing::AssertionResult showsdigits(HWND display, int value);

// The solution as rows ('#' a mine), and the cell states as rows of digits.
std::string cellstates();

// Colours.
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF DARKGREY = RGB(127, 127, 127);
const COLORREF FACEGREY = RGB(212, 208, 200);
const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLACK = RGB(0, 0, 0);
