/*
 * Sets up the dialog tests' game and the helpers they use to find windows, read texts, click
 * controls and read files. SetUp lets beforestart seed the working directory before start() loads
 * it, then installs a board that a single click wins.
 */
#include "tests/dialogs/fixture.h"

#include "puzzle/board.h"
#include "ui/windows.h"

namespace {

// 35 mines and one empty cell in the top right corner.
const std::vector<std::string> ONEEMPTYCELL = {
    "#####.", "######", "######", "######", "######", "######",
};

}  // namespace

void DialogsTest::SetUp() {
    GameTest::SetUp();
    beforestart();
    start();
    useboard(ONEEMPTYCELL);
}

void DialogsTest::winafter(DWORD milliseconds) {
    // Ticks count from the board's start, so the clock reads `milliseconds` when the one empty
    // cell, at column 5 of row 0, is cleared.
    headless::SetTicks(starttime + milliseconds);
    clickcell(5, 0);
}

HWND titled(const char* title) {
    return headless::FindWindowByTitle(title);
}

std::string itemtext(HWND dialog, int id) {
    // A control's text longer than 255 characters comes back cut to fit the buffer.
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void press(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    RECT r = {0, 0, 0, 0};
    GetClientRect(control, &r);
    headless::Click(control, r.right / 2, r.bottom / 2);
}

std::string messagetext(HWND box) {
    return headless::MessageBoxText(box);
}

std::string filecontent(const std::string& name) {
    std::string text;
    return readfile(name, text) ? text : "<none>";
}

std::string crlflines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
