// The program-wide window handles. The main window and its menu live for the whole
// run; every other window belongs to one game and is made anew by the next.
#pragma once

#include "platform/platform.h"

extern HWND mainwnd;     // "Main Window", with menu 100
extern HMENU menu;       // the main window's menu; check marks are set on it by command id

extern HWND backwnd;     // "Background Window": holds the board and both clue strips
extern HWND gridwnd;     // "Grid Window": the board's frame
extern HWND viewwnd;     // "General Window" between the frame and the board
extern HWND gamewnd;     // "Game Window": the board itself

extern HWND statuswnd;   // "Status Window": the strip across the top
extern HWND timerwnd;    // "Timer Window": the clock
extern HWND mineswnd;    // "Mines Window": the mines-left counter
extern HWND gamebutton;  // the new-game button with the face

// The new-game button's control id in the status strip.
enum { IDC_GAMEBUTTON = 1199 };
// The clock's timer on the timer window.
enum { IDT_CLOCK = 2900 };
