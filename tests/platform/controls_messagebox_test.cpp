// Message boxes: the answer for every way of closing one, the owner they block,
// where they stand, and what they show.
#include <functional>
#include <string>

#include "controls_fixture.h"

namespace controlstest {
namespace {

// Pure blue, counted in the left strip of a box as the sign of the information icon.
constexpr COLORREF kSignBlue = RGB(0, 0, 255);

class MessageBoxes : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Each test gets a 500 x 400 owner at (50, 60), settled, so it is shown before any box
        // opens.
        owner = MakeHost(500, 400, "Owner");
        Settle();
    }
    // Runs a message box and, once it waits for input, `look` and then `act` on it.
    int Ask(HWND boxOwner, const char* text, UINT type, std::function<void(HWND)> act,
            std::function<void(HWND)> look = nullptr) {
        // The step is queued to run when the platform goes idle, which happens while MessageBoxA
        // waits for input. `look` and `act` therefore run inside the call below. The box is found
        // by the title "Question", which Ask always passes.
        headless::OnIdle([=] {
            HWND box = headless::FindWindowByTitle("Question");
            if (look) look(box);
            act(box);
        });
        // Returns the box's answer, such as IDOK or IDCANCEL.
        return MessageBoxA(boxOwner, text, "Question", type);
    }
    static RECT WindowRect(HWND hwnd) {
        RECT r = {0, 0, 0, 0};
        GetWindowRect(hwnd, &r);
        return r;
    }
    HWND owner = nullptr;
};

// One case: the MB_ type of the box, the input that closes it and the answer expected.
struct Answer {
    const char* name;
    UINT type;
    std::function<void(HWND)> act;
    int result;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const Answer& c, std::ostream* os) { *os << c.name; }

class MessageBoxAnswers : public MessageBoxes, public ::testing::WithParamInterface<Answer> {};

TEST_P(MessageBoxAnswers, Answer) {
    EXPECT_EQ(Ask(owner, "Upload your time?", GetParam().type, GetParam().act), GetParam().result);
    // Once the box has answered, the owner is the only top-level window left.
    EXPECT_EQ(headless::TopLevelWindows(), std::vector<HWND>{owner}) << "the box is gone";
}

auto Press(WORD key) {
    // The key goes to whatever has the focus inside the box.
    return [key](HWND) { headless::Key(key); };
}
auto ClickOn(int id) {
    // Clicks 10 pixels into the button with the given id, so that button must be at least that
    // large.
    return [id](HWND box) { headless::Click(GetDlgItem(box, id), 10, 10); };
}

// Escape and the close box answer IDOK when OK is the only button, but IDCANCEL when there is a
// Cancel.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxAnswers,
    ::testing::Values(Answer{"OkEnter", MB_OK, Press(VK_RETURN), IDOK},
                      Answer{"OkSpace", MB_OK, Press(VK_SPACE), IDOK},
                      Answer{"OkEscape", MB_OK, Press(VK_ESCAPE), IDOK},
                      Answer{"OkCloseBox", MB_OK, [](HWND box) { headless::CloseBox(box); }, IDOK},
                      Answer{"OkClick", MB_OK, ClickOn(IDOK), IDOK},
                      Answer{"OkCancelEnter", MB_OKCANCEL, Press(VK_RETURN), IDOK},
                      Answer{"OkCancelEscape", MB_OKCANCEL, Press(VK_ESCAPE), IDCANCEL},
                      Answer{"OkCancelCloseBox", MB_OKCANCEL, [](HWND box) { headless::CloseBox(box); }, IDCANCEL},
                      Answer{"OkCancelClickOk", MB_OKCANCEL, ClickOn(IDOK), IDOK},
                      Answer{"OkCancelClickCancel", MB_OKCANCEL, ClickOn(IDCANCEL), IDCANCEL},
                      Answer{"OkCancelTabThenEnter", MB_OKCANCEL,
                             [](HWND) {
                                 // Tab moves the focus from OK to Cancel, so Enter then presses
                                 // Cancel and the case expects IDCANCEL.
                                 headless::Key(VK_TAB);
                                 headless::Key(VK_RETURN);
                             },
                             IDCANCEL}),
    [](const ::testing::TestParamInfo<Answer>& tested) { return std::string(tested.param.name); });

TEST_F(MessageBoxes, OwnedBoxBlocksItsOwnerAndStandsCentredOnIt) {
    bool ownerDisabled = false;
    HWND parent = nullptr;
    std::string title, text;
    RECT box = {0, 0, 0, 0};
    // `look` records the state while the box is still open; the checks run after it has closed.
    Ask(owner, "Grid completed in 7:05 seconds", MB_OK, Press(VK_RETURN), [&](HWND b) {
        ownerDisabled = !IsWindowEnabled(owner);
        parent = GetParent(b);
        title = TextOf(b);
        text = headless::MessageBoxText(b);
        box = WindowRect(b);
    });
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(parent, owner);
    EXPECT_EQ(title, "Question");
    EXPECT_EQ(text, "Grid completed in 7:05 seconds");
    RECT o = WindowRect(owner);
    // Comparing the sums of the two edges checks the centres without halving. The owner spans 50
    // to 550, a sum of 600, so the box's left plus right must be 599 to 601; the slack of one
    // absorbs an odd difference in width.
    EXPECT_LE(std::abs((box.left + box.right) - (o.left + o.right)), 1);
    EXPECT_LE(std::abs((box.top + box.bottom) - (o.top + o.bottom)), 1);
    // Once the box has closed, the owner is enabled again and gets the activation back.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxes, UnownedBoxBlocksNothingAndStandsCentredOnTheScreen) {
    bool ownerEnabled = false;
    RECT box = {0, 0, 0, 0};
    // With no owner, nothing is disabled, and the desktop rectangle takes the owner's place in the
    // centring check.
    Ask(nullptr, "Please enter a name!", MB_OK | MB_ICONINFORMATION, Press(VK_RETURN), [&](HWND b) {
        ownerEnabled = IsWindowEnabled(owner) != FALSE;
        box = WindowRect(b);
    });
    EXPECT_TRUE(ownerEnabled);
    RECT screen = WindowRect(GetDesktopWindow());
    EXPECT_LE(std::abs((box.left + box.right) - (screen.left + screen.right)), 1);
    EXPECT_LE(std::abs((box.top + box.bottom) - (screen.top + screen.bottom)), 1);
}

TEST_F(MessageBoxes, InformationSignOnlyWhenAskedFor) {
    int withSign = 0, withoutSign = 0;
    auto countBlue = [](int& count) {
        return [&count](HWND b) {
            RECT client;
            GetClientRect(b, &client);
            // Counts blue in a strip 60 pixels wide down the whole left side of the client area.
            count = CountColour(b, RECT{0, 0, 60, client.bottom}, kSignBlue);
        };
    };
    Ask(nullptr, "Please enter a name!", MB_OK | MB_ICONINFORMATION, Press(VK_RETURN), countBlue(withSign));
    Ask(nullptr, "Please enter a name!", MB_OK, Press(VK_RETURN), countBlue(withoutSign));
    EXPECT_GT(withSign, 50);
    EXPECT_EQ(withoutSign, 0);
}

TEST_F(MessageBoxes, BoxIsSizedToItsTextWithTheButtonsCentredBelow) {
    RECT shortBox = {0, 0, 0, 0}, longBox = {0, 0, 0, 0};
    RECT ok = {0, 0, 0, 0}, cancel = {0, 0, 0, 0};
    RECT textInk = {0, 0, 0, 0};
    Ask(owner, "Error updating best times file", MB_OK, Press(VK_RETURN), [&](HWND b) {
        GetClientRect(b, &shortBox);
        // The text's ink is taken from the top 40 rows against the face colour.
        textInk = InkBox(b, RECT{0, 0, shortBox.right, 40}, kFace);
    });
    Ask(owner, "Upload your time? This will open a browser window and insert your time into the World Best Times table.",
        MB_OKCANCEL, Press(VK_ESCAPE), [&](HWND b) {
            GetClientRect(b, &longBox);
            // RectInParent gives the buttons' places in the box's client coordinates.
            ok = RectInParent(GetDlgItem(b, IDOK));
            cancel = RectInParent(GetDlgItem(b, IDCANCEL));
        });
    EXPECT_GT(longBox.right, shortBox.right);
    ASSERT_LT(textInk.left, textInk.right) << "the text is drawn";
    EXPECT_LE(textInk.right, shortBox.right - 8) << "and fits the box";
    // Buttons: OK left of Cancel, the pair centred, at the bottom.
    EXPECT_LT(ok.right, cancel.left);
    // The gap to the left of OK must equal, within one pixel, the gap to the right of Cancel.
    EXPECT_LE(std::abs(ok.left - (longBox.right - cancel.right)), 1);
    // OK must lie in the lower half of the box and end above its bottom edge.
    EXPECT_GT(ok.top, longBox.bottom / 2);
    EXPECT_LT(ok.bottom, longBox.bottom);
    EXPECT_EQ(ok.top, cancel.top);
}

TEST_F(MessageBoxes, LongTextWrapsAtSpacesIntoSeveralLines) {
    std::string words;
    // Sixty copies of "word " make 300 characters with spaces to break at.
    for (int i = 0; i < 60; ++i) words += "word ";
    RECT wrapped = {0, 0, 0, 0}, single = {0, 0, 0, 0};
    Ask(nullptr, words.c_str(), MB_OK, Press(VK_RETURN), [&](HWND b) { GetClientRect(b, &wrapped); });
    Ask(nullptr, "word", MB_OK, Press(VK_RETURN), [&](HWND b) { GetClientRect(b, &single); });
    RECT screen = WindowRect(GetDesktopWindow());
    // The width stays within five eighths of the screen width, with 40 pixels of slack.
    EXPECT_LE(wrapped.right, (screen.right - screen.left) * 5 / 8 + 40);
    EXPECT_GT(wrapped.bottom, single.bottom + 20) << "several lines";
}

TEST_F(MessageBoxes, LineBreaksInTheTextStartNewLines) {
    RECT one = {0, 0, 0, 0}, two = {0, 0, 0, 0};
    Ask(nullptr, "first", MB_OK, Press(VK_RETURN), [&](HWND b) { GetClientRect(b, &one); });
    Ask(nullptr, "first\r\nsecond", MB_OK, Press(VK_RETURN), [&](HWND b) { GetClientRect(b, &two); });
    EXPECT_GT(two.bottom, one.bottom);
}

// A confirmation owned by the main window while a modal dialog, owned by the main
// window too, is open: closing the box must not hand the main window its input
// back while the dialog still runs.
TEST_F(MessageBoxes, BoxInsideAModalDialogLeavesTheOwnerBlocked) {
    // The dialog procedure is a lambda without captures, so it can be converted to DLGPROC; it
    // reports through statics instead. They keep their values between runs, so they are reset here
    // first.
    static bool ownerEnabledAfterBox;
    static bool dialogActiveAfterBox;
    static int answer;
    ownerEnabledAfterBox = true;
    dialogActiveAfterBox = false;
    answer = 0;
    // Returns 0 for every message. On IDOK it opens a box owned by the dialog's owner and records
    // that owner's state after the box returns. It then ends the dialog with 5.
    DLGPROC proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            answer = MessageBoxA(GetParent(dialog), "Upload your time?", "Question", MB_OKCANCEL);
            ownerEnabledAfterBox = IsWindowEnabled(GetParent(dialog)) != FALSE;
            dialogActiveAfterBox = GetActiveWindow() == dialog;
            EndDialog(dialog, 5);
        }
        return 0;
    };
    // Queued in order: the first Enter presses the dialog's default OK, which opens the box; the
    // second answers the box.
    headless::OnIdle([] { headless::Key(VK_RETURN); });  // OK in the dialog
    headless::OnIdle([] { headless::Key(VK_RETURN); });  // OK in the box
    // DialogBoxParamA returns the 5 passed to EndDialog.
    EXPECT_EQ(DialogBoxParamA(instance, MAKEINTRESOURCEA(kOkCancelDialog), owner, proc, 0), 5);
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(ownerEnabledAfterBox);
    EXPECT_TRUE(dialogActiveAfterBox);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxes, WaitingWithoutInputStalls) {
    // With no idle step queued, the modal wait throws headless::Stalled instead of waiting
    // forever, and the owner is still enabled afterwards.
    EXPECT_THROW(MessageBoxA(owner, "text", "Question", MB_OK), headless::Stalled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
}  // namespace controlstest
