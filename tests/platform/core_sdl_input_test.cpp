// The desktop backend's reading of SDL keyboard events: key codes, text, and
// the key events SDL makes up around a change of keyboard focus.
#include <gtest/gtest.h>

#include "platform/core/sdl_input.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint32 time, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = time;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event FocusEvent(Uint8 event, Uint32 time) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.timestamp = time;
    return e;
}

TEST(SdlInput, FocusEchoesAreTheReleasesBeforeALossAndThePressesAfterAGain) {
    // Alt+F pressed; the popup takes the focus while both are held; then the
    // real release of Alt. Only the made-up releases and press are echoes.
    std::vector<SDL_Event> events = {
        KeyEvent(SDL_KEYDOWN, SDLK_LALT, 100),
        KeyEvent(SDL_KEYDOWN, SDLK_f, 106),
        FocusEvent(SDL_WINDOWEVENT_SHOWN, 107),
        KeyEvent(SDL_KEYUP, SDLK_f, 107),
        KeyEvent(SDL_KEYUP, SDLK_LALT, 107),
        FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 107),
        FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 107),
        KeyEvent(SDL_KEYDOWN, SDLK_LALT, 107),
        KeyEvent(SDL_KEYUP, SDLK_LALT, 113),
    };
    std::vector<bool> echo = core::FocusEchoes(events);
    std::vector<bool> expected = {false, false, false, true, true, false, false, true, false};
    EXPECT_EQ(echo, expected);
}

// On a busy machine SDL's restated press may come a few milliseconds after
// the gain, and its releases may straddle a millisecond before the loss.
TEST(SdlInput, FocusEchoesALittleLateAreStillEchoes) {
    // Alt+F4 closes a dialog while Alt is held: the focus goes back to the
    // main window, where SDL restates Alt a millisecond later and the real
    // release follows. Taken as real, that Alt would open the menu bar.
    std::vector<SDL_Event> events = {
        KeyEvent(SDL_KEYDOWN, SDLK_LALT, 20056),
        KeyEvent(SDL_KEYDOWN, SDLK_F4, 20062),
        KeyEvent(SDL_KEYUP, SDLK_F4, 20061),
        KeyEvent(SDL_KEYUP, SDLK_LALT, 20062),
        FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 20063),
        FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 20063),
        KeyEvent(SDL_KEYDOWN, SDLK_LALT, 20064),
        KeyEvent(SDL_KEYDOWN, SDLK_LCTRL, 20070),
        KeyEvent(SDL_KEYUP, SDLK_LALT, 20075),
    };
    std::vector<bool> echo = core::FocusEchoes(events);
    std::vector<bool> expected = {false, false, true, true, false, false, true, true, false};
    EXPECT_EQ(echo, expected);
}

TEST(SdlInput, KeysAtOtherMomentsOrAutoRepeatsAreReal) {
    std::vector<SDL_Event> events = {
        KeyEvent(SDL_KEYUP, SDLK_a, 50),           // released well before the focus left
        FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 60),
        FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 70),
        KeyEvent(SDL_KEYDOWN, SDLK_b, 70, 1),      // an auto-repeat
        KeyEvent(SDL_KEYDOWN, SDLK_c, 75),         // typed after the focus came
        FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 80),
        KeyEvent(SDL_KEYDOWN, SDLK_d, 80),         // not a modifier: SDL restates only those
        FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 90),
        KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, 400),   // long after the gain
    };
    std::vector<bool> echo = core::FocusEchoes(events);
    EXPECT_EQ(echo, std::vector<bool>(events.size(), false));
}

TEST(SdlInput, KeyCodes) {
    const struct {
        SDL_Keycode key;
        WORD vk;
    } cases[] = {
        {SDLK_a, 'A'},          {SDLK_z, 'Z'},          {SDLK_0, '0'},         {SDLK_9, '9'},
        {SDLK_F1, VK_F1},       {SDLK_F12, VK_F12},     {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_BACK}, {SDLK_DELETE, VK_DELETE}, {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},   {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_LEFT, VK_LEFT},
        {SDLK_MINUS, 0},        {SDLK_CAPSLOCK, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(core::VirtualKey(c.key), c.vk) << c.key;
    EXPECT_EQ(core::ModsOf(KMOD_LSHIFT | KMOD_RALT), FSHIFT | FALT);
    EXPECT_EQ(core::ModsOf(KMOD_RCTRL), FCONTROL);
}

TEST(SdlInput, TextKeepsWhatLatin1Holds) {
    EXPECT_EQ(core::Latin1Of("abc"), "abc");
    EXPECT_EQ(core::Latin1Of("\xC3\xA9"), "\xE9");            // e acute
    EXPECT_EQ(core::Latin1Of("a\xE2\x82\xAC" "b"), "ab");     // the euro sign has no place
    EXPECT_EQ(core::Latin1Of("\xF0\x9F\x98\x80!"), "!");      // nor has an emoji
    EXPECT_EQ(core::Latin1Of("\xC3"), "");                    // a cut sequence
    EXPECT_EQ(core::Latin1Of("\xFF" "x"), "x");               // not UTF-8 at all
}

}  // namespace
