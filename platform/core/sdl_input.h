// Turning SDL's keyboard events into the layer's terms.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace core {

WORD VirtualKey(SDL_Keycode key);  // 0 for keys the layer has no code for
BYTE ModsOf(Uint16 mod);           // FSHIFT, FCONTROL, FALT
// Which of a batch of events SDL made up itself around a change of keyboard focus.
std::vector<bool> FocusEchoes(const std::vector<SDL_Event>& events);

}  // namespace core
