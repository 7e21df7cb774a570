// Where the game opens its dialogs and message boxes, and what the uniqueness
// repair needs to keep the interface alive while it runs.
#pragma once

#include "puzzle/repair.h"

// A won game that beats the level's best time: ask for the name, store the record,
// show the table and write the best-times file.
void inserthiscore(const char* name, int seconds, int level);
// The best-times table (command 210, F12).
void showbesttimes();
// The version box, dialog 899 (command 213).
void showversion();
// The help file (command 211, F1).
void showhelp();
// The exact time of a won game, to the hundredth, when that option is on.
void showexacttime();

// The repair's progress dialog, and its dispatch of one pending event per step.
// Installed before the first game.
extern const RepairProgress repairprogress;

// Set when the repair's dispatch took the quit message: the program is ending,
// and the main loop must still see the quit.
extern bool quitduringrepair;
extern int quitcode;
