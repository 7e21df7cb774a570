// pixelsifter-e2e: the game exactly as shipped, plus the board hand-over that the
// end-to-end scripts read (see solutionfile.h), and a run of new games without
// a keyboard for the frame-recording test (PIXELSIFTER_NEW_GAMES).
#include <cstdlib>

#include "puzzle/progressdialog.h"
#include "resources/resources.h"
#include "tests/e2e/solutionfile.h"
#include "ui/desktop.h"
#include "ui/windows.h"

// PIXELSIFTER_NEW_GAMES=n: a moment after each board is made (time for it to
// go on the screen), a new game is asked for through the main window's queue,
// as F2 does, until n new games were made after the first; then the program
// closes as a player closes it.
static int newgamesmade = 0;
static const UINT_PTR NEXTGAMETIMER = 0xE2E;

static void nextgame(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    if (newgamesmade++ < std::atoi(std::getenv("PIXELSIFTER_NEW_GAMES"))) {
        PostMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    } else {
        PostMessageA(mainwnd, WM_CLOSE, 0, 0);
    }
}

static void asknextgame() {
    if (std::getenv("PIXELSIFTER_NEW_GAMES") != nullptr) SetTimer(mainwnd, NEXTGAMETIMER, 300, nextgame);
}

static void handover() {
    readboardfortests();
    writesolutionfortests();
    asknextgame();
}

int main() {
    newboardmade = handover;
    return runondesktop();
}
