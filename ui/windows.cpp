/*
 * Holds the single definition of each shared handle; all start zero-initialized before any window
 * is made.
 */
#include "ui/windows.h"

HWND mainwnd;
HMENU menu;

HWND backwnd;
HWND gridwnd;
HWND viewwnd;
HWND gamewnd;

HWND statuswnd;
HWND timerwnd;
HWND mineswnd;
HWND gamebutton;
