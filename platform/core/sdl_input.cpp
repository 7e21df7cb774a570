// Turning SDL's keyboard events into the layer's terms.
#include "platform/core/sdl_input.h"

namespace core {
namespace {

// How far an echo's time may lie from the focus change it belongs to.
const Uint32 kReleaseEchoMs = 2;
const Uint32 kPressEchoMs = 250;

bool IsModifier(SDL_Keycode key) {
    switch (key) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
        return true;
    default:
        return false;
    }
}

}  // namespace

WORD VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

BYTE ModsOf(Uint16 mod) {
    BYTE m = 0;
    if (mod & KMOD_SHIFT) m |= FSHIFT;
    if (mod & KMOD_CTRL) m |= FCONTROL;
    if (mod & KMOD_ALT) m |= FALT;
    return m;
}

// When the keyboard focus moves between windows while keys are held, SDL
// releases them just before the focus leaves and presses the held
// modifiers again just after it arrives. The user did neither: to the
// layer, which routes keys itself, these echoes would read as a fresh
// Alt that closes an open menu, or, released a moment later, as an Alt
// tapped alone that opens the menu bar.
//
// The releases come in the same instant as the loss. The presses come
// after SDL has asked the X server which keys are down, which on a busy
// machine may take milliseconds; they are modifiers only, and nothing comes
// between them and the gain. A person's own press after a gain arrives in a
// later batch of events, or after other events.
std::vector<bool> FocusEchoes(const std::vector<SDL_Event>& events) {
    std::vector<bool> echo(events.size(), false);
    for (size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& e = events[i];
        if (e.type != SDL_WINDOWEVENT) continue;
        const Uint32 at = e.window.timestamp;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            for (size_t j = i; j-- > 0 && events[j].type == SDL_KEYUP && at - events[j].key.timestamp <= kReleaseEchoMs;) {
                echo[j] = true;
            }
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            for (size_t j = i + 1; j < events.size() && events[j].type == SDL_KEYDOWN && events[j].key.repeat == 0 &&
                                   IsModifier(events[j].key.keysym.sym) && events[j].key.timestamp - at <= kPressEchoMs;
                 ++j) {
                echo[j] = true;
            }
        }
    }
    return echo;
}

}  // namespace core
