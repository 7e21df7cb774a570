// What the desktop backend does with X11 itself, below SDL: surviving X errors,
// waiting for events without SDL's wake-up messages, and the window properties
// a window manager reads (dialog types, owners, size limits, icons).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace x11 {

// Makes X protocol errors non-fatal for the whole process. Call it before SDL
// opens the display: SDL's own handler then passes errors on to this one
// instead of to Xlib's default, which ends the program. Each kind of error is
// reported once on stderr; losing the display still ends the program.
void InstallErrorHandler();
// How many X errors the handler has taken so far.
unsigned long ErrorsSurvived();

// Waits until the X connection of `window` has input, or `timeoutMs` (-1: no
// limit) passes, sending nothing to the server but what was already queued.
// False when the window is not an X11 window: the caller waits its own way.
bool WaitForInput(SDL_Window* window, long timeoutMs);

}  // namespace x11
}  // namespace core
