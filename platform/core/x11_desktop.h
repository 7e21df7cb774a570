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
// Forgets the errors taken and the kinds already reported, so the next of each
// kind is reported again; part of the core's reset.
void ResetErrors();

// Waits until the X connection of `window` has input, or `timeoutMs` (-1: no
// limit) passes, sending nothing to the server but what was already queued.
// False when the window is not an X11 window: the caller waits its own way.
bool WaitForInput(SDL_Window* window, long timeoutMs);

// What a window's frame offers, from its window styles.
struct Frame {
    bool caption = false;  // a title bar
    bool closeBox = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool resizable = false;
    bool modal = false;  // its owner takes no input while it is up
};
// Describes a top-level window to the window manager; call it before the
// window is mapped. A window with an owner is a dialog, transient for the
// owner (kept above it, no taskbar entry of its own), marked modal when it is;
// the frame offers only the buttons `frame` names. False when the window is
// not an X11 window.
bool DescribeWindow(SDL_Window* window, SDL_Window* owner, const Frame& frame);

// A window's pictures in every size it has (0xAARRGGBB, row after row): the
// window manager picks the size it shows instead of scaling one.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};
void SetIcons(SDL_Window* window, const std::vector<Icon>& icons);

// The part of the screen the X server has now, less what the window manager
// keeps for its panels (_NET_WORKAREA), as x, y, width, height in device
// pixels. Asked of the server each time: SDL does not follow a screen that
// shrinks while the program runs. False when `window` is not an X11 window.
bool CurrentWorkArea(SDL_Window* window, SDL_Rect* area);

// A popup menu: override-redirect, so the window manager neither frames,
// moves nor focuses it. Call it before the window is first mapped.
bool MakeUnmanaged(SDL_Window* window);

}  // namespace x11
}  // namespace core
