// The dialogs themselves come with their own change; until then these calls show
// nothing and record nothing, so a won game simply keeps its time on the clock.
#include "ui/dialogs.h"

void inserthiscore(const char*, int, int) {
    // The name dialog, the record and the best-times dialog come with their own change.
}

void showbesttimes() {
    // Dialog 699 comes with its own change.
}

void showversion() {
    // Dialog 899 comes with its own change.
}

void showhelp() {
    // The help file and its fallback come with their own change.
}

void showexacttime() {
    // The exact-time message box comes with its own change.
}

static void openprogress() {
    // The progress dialog comes with its own change.
}

static void setprogress(int) {
    // The progress dialog comes with its own change.
}

static void closeprogress() {
    // The progress dialog comes with its own change.
}

bool quitduringrepair = false;
int quitcode = 0;

// One pending event per step of the repair, so the window stays alive while it
// searches. No accelerators: keyboard shortcuts wait until the repair is over.
static void dispatchpending() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
        // The main window is gone: stop searching and keep the quit for the main loop,
        // which would otherwise never see it.
        quitduringrepair = true;
        quitcode = (int)msg.wParam;
        cancel = 1;
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

const RepairProgress repairprogress = {openprogress, setprogress, dispatchpending, closeprogress};
