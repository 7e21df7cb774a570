#include "puzzle/newgame.h"

#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "puzzle/repair.h"
#include "ui/dialogs.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/windows.h"

bool repairing = false;

void startrandom() {
    setstage();
    initgrid();
    // The old board is already gone: nothing of its game may act while the repair
    // dispatches events (a face click must not run the clear-rest action on the
    // board under repair, nor a win record a time).
    playing = false;
    repairing = true;
    fixambiguities(xblocks, yblocks, realblock);
    repairing = false;
    if (quitduringrepair) {
        // The main window was closed while the repair ran: no game to start.
        quitduringrepair = false;
        PostQuitMessage(quitcode);
        return;
    }
    startgame();
}

static void destroyifexists(HWND hwnd) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

static HWND createchild(LPCSTR classname, HWND parent) {
    return CreateWindowExA(0, classname, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, hinst, nullptr);
}

void startgame() {
    destroyifexists(gridwnd);
    destroyifexists(vclues.cluewnd);
    destroyifexists(hclues.cluewnd);
    destroyifexists(statuswnd);

    cleargrid();
    initclues(realblock, &vclues, &hclues);

    // Each creation runs its window's creation handler before the next starts: the
    // status strip starts the clock and counts the mines, the clue strips lay out
    // their numbers, so the layout below finds everything in place.
    backwnd = createchild("Background Window", mainwnd);
    statuswnd = createchild("Status Window", mainwnd);
    gridwnd = createchild("Grid Window", backwnd);
    vclues.cluewnd = createchild("V Clue Window", backwnd);
    hclues.cluewnd = createchild("H Clue Window", backwnd);

    sizewindows();
    playing = true;
}
