// The program's start, its main window's commands and its message loop.
#pragma once

#include "platform/platform.h"

// Clears the check marks of the three level items and checks the item `id`.
void checkmenu(int id);

// Start-up up to the first game on screen: fonts, settings, pictures, best times,
// the menu, the window classes, the main window and the first game. False when a
// window class cannot be registered.
bool startprogram(HINSTANCE instance, int showCommand);
// The message loop with the main window's accelerators. Returns the quit code.
int messageloop();

// A New or level command that arrived while a new board was being repaired; it is
// carried out once the repair is over. 0 for none.
extern int deferredcommand;
