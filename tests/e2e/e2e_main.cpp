// pixelsifter-e2e: the game exactly as shipped, plus the board hand-over that the
// end-to-end scripts read (see solutionfile.h).
#include "puzzle/progressdialog.h"
#include "tests/e2e/solutionfile.h"
#include "ui/desktop.h"

static void handover() {
    readboardfortests();
    writesolutionfortests();
}

int main() {
    newboardmade = handover;
    return runondesktop();
}
