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

// A batch of events as SDL hands it over, each marked with whether SDL made it
// up itself around a change of keyboard focus.
struct Step {
    SDL_Event event;
    bool echo;
};
struct EchoCase {
    const char* label;
    std::vector<Step> steps;
};

TEST(SdlInput, FocusEchoesAreTheReleasesBeforeALossAndThePressesAfterAGain) {
    const EchoCase cases[] = {
        {"Alt+F opens a popup, which takes the focus while both keys are held; then Alt's real release",
         {
             {KeyEvent(SDL_KEYDOWN, SDLK_LALT, 100), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_f, 106), false},
             {FocusEvent(SDL_WINDOWEVENT_SHOWN, 107), false},
             {KeyEvent(SDL_KEYUP, SDLK_f, 107), true},
             {KeyEvent(SDL_KEYUP, SDLK_LALT, 107), true},
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 107), false},
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 107), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_LALT, 107), true},
             {KeyEvent(SDL_KEYUP, SDLK_LALT, 113), false},
         }},
        // On a busy machine SDL's releases may straddle a millisecond before
        // the loss, and its restated press may come a few after the gain.
        // Taken as real, that Alt and its release would open the menu bar.
        {"Alt+F4 closes a dialog on a busy machine; the focus goes back to the main window",
         {
             {KeyEvent(SDL_KEYDOWN, SDLK_LALT, 20056), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_F4, 20062), false},
             {KeyEvent(SDL_KEYUP, SDLK_F4, 20061), true},
             {KeyEvent(SDL_KEYUP, SDLK_LALT, 20062), true},
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 20063), false},
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 20063), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_LALT, 20064), true},
             {KeyEvent(SDL_KEYDOWN, SDLK_LCTRL, 20070), true},
             {KeyEvent(SDL_KEYUP, SDLK_LALT, 20075), false},
         }},
        {"keys at other moments, auto-repeats, other keys than modifiers and late modifiers are real",
         {
             {KeyEvent(SDL_KEYUP, SDLK_a, 50), false},  // released well before the focus left
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 60), false},
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 70), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_b, 70, 1), false},  // an auto-repeat
             {KeyEvent(SDL_KEYDOWN, SDLK_c, 75), false},     // typed after the focus came
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 80), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_d, 80), false},  // SDL restates only modifiers
             {FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 90), false},
             {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, 400), false},  // long after the gain
         }},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<SDL_Event> events;
        std::vector<bool> expected;
        for (const Step& step : c.steps) {
            events.push_back(step.event);
            expected.push_back(step.echo);
        }
        EXPECT_EQ(core::FocusEchoes(events), expected);
    }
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
