// The best times in play: the name dialog that a new record opens, the table's
// dialog, and the message shown when the best-times file cannot be written.
#pragma once

#include "platform/platform.h"

// A won game whose time beats the level's record: asks for the name (starting
// from `name`, or from the record holder's when that is empty), may upload the
// time, stores the record, shows the table and writes "hiscores.dat".
void inserthiscore(const char* name, int seconds, int recordlevel);

// Dialog 1099: the player's name and the upload check box.
INT_PTR OldInputNameDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog 699: the best time of each level with its holder, and "Reset Scores".
INT_PTR OldHiscoreDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The message box for a best-times file that cannot be created. Start-up
// installs it with setbesttimesfailurehandler.
void besttimesfilefailure();
