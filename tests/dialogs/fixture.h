// The game on the headless backend, with the helpers that the dialogs need: a
// board that one click wins, the clock moved to a chosen time, and a player's
// hands on dialogs and message boxes (found by title, pressed by real clicks).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/game/fixture.h"

// The top-level window with this title, or nullptr.
HWND titled(const char* title);
// A click in the middle of a dialog's control, as the player's mouse gives it.
void press(HWND dialog, int id);

class DialogsTest : public GameTest {
protected:
    // Start-up, then a Beginner board with a single empty cell, at (5, 0).
    void SetUp() override;
    // What the working directory holds before the program starts.
    virtual void beforestart() {}

    // Wins the board in play by clearing its last empty cell `milliseconds`
    // after the board appeared. What happens inside the dialogs this opens must
    // already be queued with then().
    void winafter(DWORD milliseconds);
    // The next thing the player does once the program waits for input.
    void then(std::function<void()> step) { headless::OnIdle(std::move(step)); }
    // Then: types `name` over the proposed one and presses Enter.
    void entername(const std::string& name) {
        then([name] {
            headless::Type(name);
            headless::Key(VK_RETURN);
        });
    }
    // Then: closes the best-times table with its OK button.
    void pressokontable() {
        then([] { press(titled("High Scores"), IDOK); });
    }
};

// A dialog control's text.
std::string itemtext(HWND dialog, int id);
// The text a message box shows.
std::string messagetext(HWND box);
// The file's bytes, or "<none>" when it does not exist.
std::string filecontent(const std::string& name);
// Lines of text joined with CR LF, each ended by it.
std::string crlflines(const std::vector<std::string>& lines);
