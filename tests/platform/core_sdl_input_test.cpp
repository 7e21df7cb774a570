// The desktop backend's reading of SDL keyboard events: key codes, text, and
// the key events SDL makes up around a change of keyboard focus.
#include <gtest/gtest.h>

#include "platform/core/codepage.h"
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

// The desktop's UTF-8 and the program's code page, Windows-1252.
struct CodePageCase {
    const char* label;
    const char* utf8;
    const char* bytes;  // what the program gets
    bool complete;      // every character had its byte
};

TEST(CodePage, TakesEveryCharacterItHasAndLeavesOutTheRest) {
    const CodePageCase cases[] = {
        {"plain", "abc", "abc", true},
        {"Latin-1 letter", "Zo\xC3\xAB", "Zo\xEB", true},
        {"euro sign", "5\xE2\x82\xAC", "5\x80", true},
        {"the rest of 0x80..0x9F", "\xE2\x80\x9E\xC5\xA0\xC5\xB8\xE2\x84\xA2", "\x84\x8A\x9F\x99", true},
        {"last byte", "\xC3\xBF", "\xFF", true},
        {"a letter it lacks", "a\xC4\x80" "b", "ab", false},  // A with macron
        {"an emoji", "\xF0\x9F\x98\x80!", "!", false},
        {"the replacement character", "\xEF\xBF\xBD", "", false},
        {"a control character of C1", "\xC2\x81", "", false},  // U+0081 is not byte 0x81
        {"a cut sequence", "x\xC3", "x", false},
        {"an overlong NUL", "a\xC0\x80" "b", "ab", false},
        {"an overlong slash", "\xE0\x80\xAF", "", false},
        {"not UTF-8 at all", "\xFF" "x", "x", false},
    };
    for (const CodePageCase& c : cases) {
        bool complete = !c.complete;
        EXPECT_EQ(core::CodePageOf(c.utf8, &complete), c.bytes) << c.label;
        EXPECT_EQ(complete, c.complete) << c.label;
    }
}

TEST(CodePage, EveryUsedByteGoesToUtf8AndBack) {
    int unused = 0;
    for (int byte = 1; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        std::string utf8 = core::Utf8Of(one);
        if (core::UnicodeOf(static_cast<unsigned char>(byte)) == 0xFFFD) {
            ++unused;
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << byte;
            continue;
        }
        bool complete = false;
        EXPECT_EQ(core::CodePageOf(utf8, &complete), one) << byte;
        EXPECT_TRUE(complete) << byte;
    }
    EXPECT_EQ(unused, 5) << "0x81, 0x8D, 0x8F, 0x90 and 0x9D are unused";
}

}  // namespace
