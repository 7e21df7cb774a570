// The small box that stands on the screen while a new board is checked for
// ambiguities: a line of text, a progress bar and Cancel. The repair reaches it
// through its progress seam; the game installs that seam before the first game.
#pragma once

#include "platform/platform.h"
#include "puzzle/repair.h"

// The procedure of dialog "ID_AMBCHECKPROGDLG". Cancel (id 1) sets `cancel` and
// destroys the dialog; the close command destroys it and leaves `cancel` alone.
INT_PTR ProgressBarDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The real seam: opens the dialog into `progdlg`, moves its bar, dispatches one
// pending event per step of the search, and closes the dialog.
extern const RepairProgress repairprogress;

// Set when the repair's dispatch took the quit message: the program is ending,
// and the main loop must still see the quit.
extern bool quitduringrepair;
extern int quitcode;

// Called once the repair is over and the new board is final; null in the game.
// The end-to-end test program sets it to hand each board to its scripts.
extern void (*newboardmade)();
