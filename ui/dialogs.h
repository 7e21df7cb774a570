// The dialogs and message boxes the main window's commands and a won game open,
// and the pieces of the repair's progress dialog the game installs.
#pragma once

#include <string>

#include "platform/platform.h"
#include "puzzle/progressdialog.h"
#include "records/besttimesdialogs.h"

// The best-times table (command 210, F12): dialog 699.
void showbesttimes();
// The version box (command 213): dialog 899.
void showversion();
// The help (command 211, F1): "Pixelsifter.chm" with the desktop's handler, or
// else the HTML help "Pixelsifter-help/index.html" in the browser. Each is looked
// for beside the installed program (installedhelp), in the working directory,
// then in the build tree (builthelp). A box tells the player when there is no
// help or nothing can show it.
void showhelp();
// The HTML help alone, in the browser; false when its pages are nowhere.
bool showhelppages();
// The exact time of a won game, to the hundredth, when that option is on.
void showexacttime();

// Dialogs that only show text and close, on OK, Escape or the close box.
INT_PTR NullDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The help directories searched before and after the working directory. Tests
// point them elsewhere.
extern std::string installedhelp;
extern const char* builthelp;
