// The game in the browser: the desktop's program, whose settings are also saved
// whenever the page is hidden or closed (a closed tab sends no close message).
#include "platform/storage.h"
#include "records/settings.h"
#include "ui/desktop.h"

#ifdef PIXELSIFTER_BOARD_HANDOVER
#include <cstdlib>

#include "puzzle/progressdialog.h"
#include "tests/e2e/solutionfile.h"

// The browser tests' build only: boards handed over through files the test
// page writes and reads in the module's memory (see tests/e2e/solutionfile.h).
static void handover() {
    readboardfortests();
    writesolutionfortests();
}
#endif

static void savewhenhidden() { savesettings(); }

int main() {
#ifdef PIXELSIFTER_BOARD_HANDOVER
    setenv("PIXELSIFTER_BOARD_FILE", "/e2e/board.txt", 1);
    setenv("PIXELSIFTER_SOLUTION_FILE", "/e2e/solution.txt", 1);
    newboardmade = handover;
#endif
    platform::OnPageHidden(savewhenhidden);
    return runondesktop();
}
