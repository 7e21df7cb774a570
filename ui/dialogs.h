// The dialogs and message boxes the main window's commands and a won game open,
// and the pieces of the repair's progress dialog the game installs.
#pragma once

#include "platform/platform.h"
#include "puzzle/progressdialog.h"
#include "records/besttimesdialogs.h"

// The best-times table (command 210, F12): dialog 699.
void showbesttimes();
// The version box (command 213): dialog 899.
void showversion();
// The help (command 211, F1): "Pixelsifter.chm" with the desktop's handler, or
// the HTML help in the browser when the help file cannot be opened.
void showhelp();
// The exact time of a won game, to the hundredth, when that option is on.
void showexacttime();

// Dialogs that only show text and close, on OK, Escape or the close box.
INT_PTR NullDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The HTML help's first page where the build put it, the second place the help
// command looks after "Pixelsifter-help/index.html" in the working directory.
extern const char* builthtmlhelp;
