// The repair's progress dialog and the dispatch that keeps the program alive while
// a new board is searched.
#include "puzzle/progressdialog.h"

#include "resources/resources.h"
#include "ui/graphics.h"

void (*newboardmade)() = nullptr;
bool quitduringrepair = false;
int quitcode = 0;

// The template gives its Cancel button id 1.
static const WORD CANCELBUTTON = 1;

INT_PTR ProgressBarDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // The bar is not in the template: the dialog makes it, in pixels.
        CreateWindowExA(0, PROGRESS_CLASSA, "Check Progress", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 25, 50, 255, 20,
                        dialog, (HMENU)(UINT_PTR)IDC_PROGRESSBAR, hinst, nullptr);
        initdialog(dialog);  // no owner: centred on the screen
        return 0;            // no initial focus
    case WM_COMMAND:
        if (LOWORD(wParam) == CANCELBUTTON) {
            cancel = 1;
            DestroyWindow(dialog);
        }
        return 0;
    case WM_CLOSE:
        // Only the box goes; the search runs on to its end, unseen.
        DestroyWindow(dialog);
        return 0;
    default:
        return 0;
    }
}

static void openprogress() {
    progdlg = CreateDialogParamA(hinst, IDD_AMBCHECKPROGDLG, nullptr, ProgressBarDialogProcedure, 0);
    ShowWindow(progdlg, SW_SHOW);
    UpdateWindow(progdlg);
}

// After Cancel or the close command progdlg names a destroyed window, and these
// calls on it do nothing.
static void setprogress(int position) {
    SendDlgItemMessageA(progdlg, IDC_PROGRESSBAR, PBM_SETPOS, (WPARAM)position, 0);
    UpdateWindow(progdlg);
}

// The repair is over and the board final.
static void closeprogress() {
    DestroyWindow(progdlg);
    if (newboardmade != nullptr) newboardmade();
}

// One pending event per step of the repair, so the window stays alive while it
// searches. No accelerators and no dialog keys: keyboard shortcuts wait until the
// repair is over, and Enter and Escape do not press the dialog's button.
static void dispatchpending() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
        // The main window is gone: stop searching and keep the quit for the main
        // loop, which would otherwise never see it.
        quitduringrepair = true;
        quitcode = (int)msg.wParam;
        cancel = 1;
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

const RepairProgress repairprogress = {openprogress, setprogress, dispatchpending, closeprogress};
