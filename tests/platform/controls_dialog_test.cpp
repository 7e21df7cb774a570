// Dialogs made from templates: their geometry in dialog units, WM_INITDIALOG and
// the focus, the modal loop driven by keys, Escape, Enter and the close box,
// modeless dialogs run by plain dispatch, and the item calls.
#include <cstring>
#include <functional>
#include <string>

#include "controls_fixture.h"

namespace controlstest {
namespace {

// The dialog procedure of a test: what it does is set per test.
struct Script {
    // Called for every message after the bookkeeping in ScriptedProcedure; while it is empty,
    // every message gets 0.
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> onMessage;
    HWND initFocusControl = nullptr;  // wParam of WM_INITDIALOG
    // The lParam of WM_INITDIALOG, which is the value passed to DialogBoxParamA or
    // CreateDialogParamA.
    LPARAM initParam = 0;
    // The low words of every WM_COMMAND wParam, in the order they arrive.
    std::vector<WORD> commands;
};

Script& TheScript() {
    // One script is shared by every test, and SetUp resets it so that one test's handler and
    // records do not carry over to the next.
    static Script script;
    return script;
}

// Records what WM_INITDIALOG brings and every command id before handing the message to the test's
// handler, so tests that set no handler still see these values.
INT_PTR ScriptedProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Script& s = TheScript();
    if (message == WM_INITDIALOG) {
        s.initFocusControl = (HWND)wParam;
        s.initParam = lParam;
    }
    if (message == WM_COMMAND) s.commands.push_back(LOWORD(wParam));
    // Returning 0 to WM_INITDIALOG means the manager sets no focus, as the InitialFocus table
    // shows.
    return s.onMessage ? s.onMessage(dialog, message, wParam, lParam) : 0;
}

// Ends on OK and Cancel with the command as the result and handles nothing else,
// returning 0 for everything: a dialog that only shows text and closes.
INT_PTR EndOnOkOrCancel(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The whole wParam becomes the result; for a button click its high word, BN_CLICKED, is 0, so
    // the result equals IDOK or IDCANCEL.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) EndDialog(dialog, wParam);
    return 0;
}

class Dialogs : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        TheScript() = Script();
        // The owner is 500 by 400 and titled Owner.
        owner = MakeHost(500, 400, "Owner");
        Settle();
    }
    INT_PTR RunModal(WORD name) {
        return DialogBoxParamA(instance, MAKEINTRESOURCEA(name), owner, ScriptedProcedure, 1234);
    }
    HWND Modeless(WORD name, HWND dialogOwner) {
        // Modeless dialogs get 99 as the lParam of WM_INITDIALOG, and a later test checks that
        // value.
        return CreateDialogParamA(instance, MAKEINTRESOURCEA(name), dialogOwner, ScriptedProcedure, 99);
    }
    HWND owner = nullptr;
};

TEST_F(Dialogs, EightPointTemplateOfTwoHundredByEightyUnitsIsThreeHundredByOneHundredThirtyPixels) {
    // With no owner, the dialog has no parent. At 6 by 13 pixels per 4 by 8 units, 200 units come
    // to 200 * 6 / 4 = 300 pixels and 80 units to 80 * 13 / 8 = 130.
    HWND dialog = Modeless(kProgressDialog, nullptr);
    ASSERT_NE(dialog, nullptr);
    RECT client, window;
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 130);
    EXPECT_EQ(window.right - window.left, 300) << "no frame drawn by the layer";
    EXPECT_FALSE(IsWindowVisible(dialog)) << "not visible until shown";
    EXPECT_EQ(GetParent(dialog), nullptr);
}

// A modal frame without a caption has no frame from the desktop: the dialog
// shows the raised two-pixel edge along its border, over its face. One with a
// caption is framed by the desktop and shows its face to the edge.
TEST_F(Dialogs, ACaptionlessModalFrameShowsTheRaisedEdge) {
    HWND dialog = Modeless(kProgressDialog, nullptr);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    Settle();
    struct Spot {
        int x, y;  // negative: from the right or bottom
        COLORREF colour;
    };
    // Offsets are resolved against 300 and 130, so (-2, 65), for example, is (298, 65). The outer
    // ring is face at the top and left and black at the right and bottom; the inner ring is white
    // at the top and left and shadow at the right and bottom.
    const Spot spots[] = {
        {0, 0, kFace},       {150, 0, kFace},      {0, 65, kFace},       // outer ring, top and left
        {-1, 0, kBlack},     {-1, 65, kBlack},     {150, -1, kBlack},    // outer ring, right and bottom
        {1, 1, kWhite},      {150, 1, kWhite},     {1, 65, kWhite},      // inner ring, top and left
        {-2, 1, kShadow},    {-2, 65, kShadow},    {150, -2, kShadow},   // inner ring, right and bottom
        {2, 2, kFace},       {-3, -3, kFace},                            // the face inside
    };
    for (const Spot& s : spots) {
        int x = s.x < 0 ? 300 + s.x : s.x;
        int y = s.y < 0 ? 130 + s.y : s.y;
        EXPECT_EQ(headless::Pixel(dialog, x, y), s.colour) << "at " << x << ", " << y;
    }

    // kOkCancelDialog has a caption, so the desktop frames it and its client area shows face right
    // to both corners.
    HWND captioned = Modeless(kOkCancelDialog, owner);
    ASSERT_NE(captioned, nullptr);
    ShowWindow(captioned, SW_SHOW);
    Settle();
    RECT client;
    GetClientRect(captioned, &client);
    EXPECT_EQ(headless::Pixel(captioned, 0, 0), kFace);
    EXPECT_EQ(headless::Pixel(captioned, 1, 1), kFace);
    EXPECT_EQ(headless::Pixel(captioned, client.right - 1, client.bottom - 1), kFace);
    DestroyWindow(captioned);
    DestroyWindow(dialog);
}

// Control rectangles: x and widths scale by the average character width over 4,
// y and heights by the character height over 8, each rounded.
struct Placement {
    WORD dialog;
    int id;
    // The expected rectangle is in the dialog's client coordinates.
    RECT expected;
};
// Named in test listings by dialog and control, not as a dump of its bytes.
void PrintTo(const Placement& c, std::ostream* os) { *os << "Dialog" << c.dialog << "Control" << c.id; }

class DialogPlacements : public Dialogs, public ::testing::WithParamInterface<Placement> {};

TEST_P(DialogPlacements, ControlRectanglesComeFromDialogUnits) {
    HWND dialog = Modeless(GetParam().dialog, owner);
    ASSERT_NE(dialog, nullptr);
    HWND control = GetDlgItem(dialog, GetParam().id);
    ASSERT_NE(control, nullptr);
    // RectInParent gives the control's rectangle in its parent's client coordinates.
    RECT r = RectInParent(control);
    RECT e = GetParam().expected;
    EXPECT_EQ(r.left, e.left);
    EXPECT_EQ(r.top, e.top);
    EXPECT_EQ(r.right, e.right);
    EXPECT_EQ(r.bottom, e.bottom);
}

// The bottom is the rounded top plus the rounded height. For (80, 60) 40 x 14: left is 80 * 6 / 4
// = 120, top is 60 * 13 / 8 = 97.5, rounded to 98, the width is 60, and the height is 14 * 13 / 8
// = 22.75, rounded to 23, so the bottom is 121, not 74 * 13 / 8 = 120.25 rounded to 120. At 10
// points, a height of 12 units is 22.5, rounded up to 23.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogPlacements,
    ::testing::Values(
        // 8 points: 6 x 13 pixels per 4 x 8 units.
        Placement{kProgressDialog, 1, RECT{120, 98, 180, 121}},   // (80, 60) 40 x 14
        Placement{kProgressDialog, 0, RECT{45, 24, 285, 50}},     // (30, 15) 160 x 16
        Placement{kOkCancelDialog, IDCANCEL, RECT{135, 81, 195, 104}},  // (90, 50) 40 x 14
        // 10 points: 8 x 15.
        Placement{kNameDialog, 1101, RECT{40, 28, 160, 51}},     // (20, 15) 60 x 12
        Placement{kNameDialog, 1, RECT{70, 60, 130, 83}}));      // (35, 32) 30 x 12

TEST_F(Dialogs, TenPointTemplateScalesTheDialogToo) {
    HWND dialog = Modeless(kNameDialog, owner);
    RECT client;
    GetClientRect(dialog, &client);
    // The dialog itself scales by 8 by 15 pixels per 4 by 8 units, the same scale as the
    // placements of the 10-point template.
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 113);
}

TEST_F(Dialogs, EveryControlGetsTheTemplateFont) {
    HWND dialog = Modeless(kNameDialog, owner);
    LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
    ASSERT_NE(font, 0);
    // Each control of the name dialog reports the same font handle as the dialog.
    for (int id : {1101, 1, 1102}) EXPECT_EQ(SendDlgItemMessageA(dialog, id, WM_GETFONT, 0, 0), font) << id;
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, (HFONT)font);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    // Measuring that font gives the 8 by 15 scale of the 10-point template.
    EXPECT_EQ(metrics.tmAveCharWidth, 8);
    EXPECT_EQ(metrics.tmHeight, 15);
}

TEST_F(Dialogs, TemplatePositionCountsFromTheOwnersClientArea) {
    HWND dialog = Modeless(kOkCancelDialog, owner);
    RECT window;
    GetWindowRect(dialog, &window);
    POINT origin = {0, 0};
    ClientToScreen(owner, &origin);
    // The template's position is added to the origin of the owner's client area, not to its window
    // corner, at this template's 6 by 13 scale.
    EXPECT_EQ(window.left, origin.x + 150);
    EXPECT_EQ(window.top, origin.y + 163);
    EXPECT_EQ(GetParent(dialog), owner);
}

// The wParam of WM_INITDIALOG is the control the manager would focus: the first tab stop in
// template order.
TEST_F(Dialogs, InitDialogGetsTheFirstTabStopAndTheParameter) {
    HWND dialog = Modeless(kOkCancelDialog, owner);
    EXPECT_EQ(TheScript().initFocusControl, GetDlgItem(dialog, 201)) << "the static before it is no tab stop";
    EXPECT_EQ(TheScript().initParam, 99);
}

// What the dialog procedure answers to WM_INITDIALOG, and where the focus is once
// the dialog is shown.
struct FocusRule {
    const char* name;
    // What the procedure returns to WM_INITDIALOG.
    INT_PTR answer;
    int procedureFocuses;  // a control id the procedure gives the focus itself, or 0
    int focused;           // the control id that has the focus, or 0 for none of them
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const FocusRule& c, std::ostream* os) { *os << c.name; }

class InitialFocus : public Dialogs, public ::testing::WithParamInterface<FocusRule> {};

TEST_P(InitialFocus, FollowsTheAnswerToInitDialog) {
    const FocusRule& rule = GetParam();
    // The handler captures rule by reference; the dialog, and so the handler, is used only inside
    // this test.
    TheScript().onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG) return 0;
        if (rule.procedureFocuses) SetFocus(GetDlgItem(dialog, rule.procedureFocuses));
        return rule.answer;
    };
    HWND dialog = Modeless(kOkCancelDialog, owner);
    ShowWindow(dialog, SW_SHOW);
    Settle();
    HWND focus = GetFocus();
    if (rule.focused) {
        EXPECT_EQ(focus, GetDlgItem(dialog, rule.focused));
    } else {
        // With the focus left alone it may be on the owner or nowhere, so the check only requires
        // it to be outside the dialog.
        EXPECT_FALSE(IsChild(dialog, focus)) << "no control has the focus";
    }
}

// A non-zero answer lets the manager focus 201; a zero answer leaves the focus where the procedure
// put it, or on no control if the procedure set none.
INSTANTIATE_TEST_SUITE_P(Table, InitialFocus,
                         ::testing::Values(FocusRule{"NonZeroFocusesTheFirstTabStop", 1, 0, 201},
                                           FocusRule{"ZeroSetsNoFocus", 0, 0, 0},
                                           FocusRule{"ZeroKeepsTheProceduresChoice", 0, IDCANCEL, IDCANCEL}),
                         [](const ::testing::TestParamInfo<FocusRule>& tested) { return std::string(tested.param.name); });

TEST_F(Dialogs, FocusGivenByTheManagerSelectsTheWholeField) {
    // Returning non-zero to WM_INITDIALOG makes the manager focus the first tab stop itself.
    TheScript().onMessage = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
    HWND dialog = Modeless(kOkCancelDialog, owner);
    // Both values start at 9, so a reply that wrote nothing would fail the checks.
    DWORD start = 9, end = 9;
    SendDlgItemMessageA(dialog, 201, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    // The selection from 0 to 5 covers the field's whole text, so typing would replace all of it.
    EXPECT_EQ(end, 5u);
}

// The name dialog's procedure: the field gets the focus, Enter or OK reads the name
// and ends with the command, the close box ends with 0, and everything else
// (Escape's IDCANCEL included) is ignored.
std::string& EnteredName() {
    // The name is static, so it outlives the dialog for the test to read.
    static std::string name;
    return name;
}
INT_PTR NameProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, 1101, "Anonymous");
        // The focus is set here by hand, and returning 0 keeps the manager from moving it to the
        // first tab stop.
        SetFocus(GetDlgItem(dialog, 1101));
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // GetDlgItemTextA copies at most 29 characters plus the terminator into this buffer.
            char name[30];
            GetDlgItemTextA(dialog, 1101, name, sizeof name);
            EnteredName() = name;
            // Both a click on OK and Enter give a wParam whose high word is 0, so the dialog
            // returns IDOK.
            EndDialog(dialog, wParam);
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        break;
    }
    // Returning 0 for every message leaves a WM_COMMAND for IDCANCEL with nothing done.
    return 0;
}

TEST_F(Dialogs, ModalDialogDrivenByKeysReturnsTheEndDialogValueAndFreesItsOwner) {
    EnteredName().clear();
    bool ownerWasDisabled = false;
    // Each OnIdle callback runs once, when the modal loop has no input left, in the order
    // registered: first the editing, then Enter.
    headless::OnIdle([&] {
        ownerWasDisabled = !IsWindowEnabled(owner);
        headless::Key(VK_END);
        // With the caret at the end of "Anonymous", five backspaces remove "ymous" and leave
        // "Anon", and the typing then gives "Anona Lu".
        for (int i = 0; i < 5; ++i) headless::Key(VK_BACK);
        headless::Type("a Lu");
    });
    headless::OnIdle([] { headless::Key(VK_RETURN); });
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(kNameDialog), owner, NameProcedure, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(EnteredName(), "Anona Lu");
    // The owner is disabled while the dialog runs, and it is enabled and active again after the
    // dialog returns.
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(headless::TopLevelWindows().size(), 1u) << "the dialog is gone";
}

TEST_F(Dialogs, TabWalksTheTabStopsAndShiftTabWalksBack) {
    std::vector<int> visited;
    // Records the control id of whatever has the focus when each idle callback runs.
    auto note = [&] {
        HWND focus = GetFocus();
        visited.push_back(GetDlgCtrlID(focus));
    };
    headless::OnIdle([&] {
        note();
        headless::Key(VK_TAB);
    });
    headless::OnIdle([&] {
        note();
        headless::Key(VK_TAB);
    });
    headless::OnIdle([&] {
        note();
        headless::Key(VK_SPACE);  // ticks the check box
        headless::Key(VK_TAB);
    });
    headless::OnIdle([&] {
        note();
        headless::Key(VK_TAB, FSHIFT);
    });
    headless::OnIdle([&] {
        note();
        headless::Key(VK_RETURN);
    });
    UINT checked = BST_UNCHECKED;
    TheScript().onMessage = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        // The wrapper reads the check box before NameProcedure ends the dialog.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) checked = IsDlgButtonChecked(dialog, 1102);
        return NameProcedure(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(RunModal(kNameDialog), IDOK);
    // Tab goes from 1101 to OK, then to the check box 1102, then wraps to 1101; Shift+Tab goes
    // back to 1102, and Enter on the check box still sends IDOK.
    EXPECT_EQ(visited, (std::vector<int>{1101, IDOK, 1102, 1101, 1102}));
    EXPECT_EQ(checked, (UINT)BST_CHECKED);
}

// How a dialog that only shows text and closes (EndOnOkOrCancel) ends.
struct Ending {
    const char* name;
    // act gets the dialog found by its title once the loop is idle, and result is what RunModal
    // must return.
    std::function<void(HWND dialog)> act;
    INT_PTR result;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

class DialogEndings : public Dialogs, public ::testing::WithParamInterface<Ending> {};

TEST_P(DialogEndings, GiveTheCommandOfTheButton) {
    TheScript().onMessage = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        // TRUE lets the manager focus the first tab stop, which is where the Tab steps below
        // start.
        if (message == WM_INITDIALOG) return TRUE;
        return EndOnOkOrCancel(dialog, message, wParam, lParam);
    };
    headless::OnIdle([&] { GetParam().act(headless::FindWindowByTitle("OkCancel")); });
    EXPECT_EQ(RunModal(kOkCancelDialog), GetParam().result);
}

// Enter, Escape, the close box and clicks each end the dialog with the matching command; Tab
// reaches Cancel in two steps.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogEndings,
    ::testing::Values(
        Ending{"EnterPressesTheDefault", [](HWND) { headless::Key(VK_RETURN); }, IDOK},
        Ending{"EscapeIsCancel", [](HWND) { headless::Key(VK_ESCAPE); }, IDCANCEL},
        Ending{"CloseBoxIsCancel", [](HWND d) { headless::CloseBox(d); }, IDCANCEL},
        Ending{"EnterOnAFocusedButtonPressesIt",
               [](HWND) {
                   headless::Key(VK_TAB);  // OK
                   headless::Key(VK_TAB);  // Cancel (the disabled button is skipped)
                   headless::Key(VK_RETURN);
               },
               IDCANCEL},
        Ending{"ClickOnCancel", [](HWND d) { headless::Click(GetDlgItem(d, IDCANCEL), 5, 5); }, IDCANCEL},
        Ending{"ClickOnOk", [](HWND d) { headless::Click(GetDlgItem(d, IDOK), 5, 5); }, IDOK}),
    [](const ::testing::TestParamInfo<Ending>& tested) { return std::string(tested.param.name); });

TEST_F(Dialogs, ProcedureThatHandlesCloseItselfIgnoresEscape) {
    HWND dialog = nullptr;
    bool aliveAfterEscape = false;
    headless::OnIdle([&] {
        // The dialog is found by its caption before the key is pressed, so the second callback can
        // check the same window.
        dialog = headless::FindWindowByTitle("Name");
        headless::Key(VK_ESCAPE);
    });
    headless::OnIdle([&] {
        // Escape sends IDCANCEL, which NameProcedure ignores, so the dialog must still be up.
        aliveAfterEscape = IsWindow(dialog) && IsWindowVisible(dialog);
        headless::CloseBox(dialog);
    });
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(kNameDialog), owner, NameProcedure, 0);
    EXPECT_TRUE(aliveAfterEscape);
    // The WM_CLOSE from the close box ends the dialog with 0.
    EXPECT_EQ(result, 0);
    // Once DialogBoxParamA returns, the dialog window is destroyed.
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(Dialogs, EnterWithoutADefaultButtonSendsOk) {
    TheScript().onMessage = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        // Ends with the command id, so the result shows which command Enter sent.
        if (message == WM_COMMAND) EndDialog(dialog, LOWORD(wParam));
        return 0;
    };
    headless::OnIdle([] { headless::Key(VK_RETURN); });
    EXPECT_EQ(RunModal(kNoDefaultDialog), IDOK);
    // Exactly one command, IDOK, arrives even though the template has no default button.
    EXPECT_EQ(TheScript().commands, std::vector<WORD>{IDOK});
}

TEST_F(Dialogs, DefaultIdIsTheTemplatesDefaultButton) {
    HWND withDefault = Modeless(kOkCancelDialog, owner);
    HWND withoutDefault = Modeless(kNoDefaultDialog, owner);
    // DM_GETDEFID puts the id in the low word and DC_HASDEFID in the high word; with no default
    // button it returns 0.
    EXPECT_EQ(SendMessageA(withDefault, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_EQ(SendMessageA(withoutDefault, DM_GETDEFID, 0, 0), 0);
    // DM_SETDEFID takes the new id in wParam.
    SendMessageA(withoutDefault, DM_SETDEFID, 302, 0);
    EXPECT_EQ(SendMessageA(withoutDefault, DM_GETDEFID, 0, 0), MAKELONG(302, DC_HASDEFID));
}

TEST_F(Dialogs, HeavyFrameFollowsTheFocusAmongPushButtons) {
    HWND dialog = Modeless(kOkCancelDialog, owner);
    ShowWindow(dialog, SW_SHOW);
    HWND ok = GetDlgItem(dialog, IDOK);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    SetFocus(cancel);
    Settle();
    // A black top-left corner marks the heavy frame, and a white one marks a plain raised button.
    EXPECT_EQ(headless::Pixel(cancel, 0, 0), kBlack);
    EXPECT_EQ(headless::Pixel(ok, 0, 0), kWhite);
    // When the focus moves to the edit field 201, which is not a push button, the frame goes back
    // to the default button, OK.
    SetFocus(GetDlgItem(dialog, 201));
    Settle();
    EXPECT_EQ(headless::Pixel(ok, 0, 0), kBlack);
    EXPECT_EQ(headless::Pixel(cancel, 0, 0), kWhite);
}

TEST_F(Dialogs, LoopWithoutInputStallsAndStillFreesTheOwner) {
    // With no input and no idle callback, the loop cannot make progress, and the layer throws
    // Stalled instead of waiting.
    EXPECT_THROW(RunModal(kOkCancelDialog), headless::Stalled);
    // Even when left through an exception, the loop leaves the owner enabled and the owner as the
    // only top-level window.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(headless::TopLevelWindows(), std::vector<HWND>{owner});
}

TEST_F(Dialogs, EndDialogFromOutsideAnyMessageEndsTheLoop) {
    // EndDialog is called from the idle callback, outside any dialog message, and its 42 still
    // ends the loop.
    headless::OnIdle([] { EndDialog(headless::FindWindowByTitle("OkCancel"), 42); });
    EXPECT_EQ(RunModal(kOkCancelDialog), 42);
}

TEST_F(Dialogs, EndDialogDuringInitDialogNeverShowsTheDialog) {
    bool shown = false;
    TheScript().onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // When the dialog ends during WM_INITDIALOG, WM_SHOWWINDOW never arrives.
        if (message == WM_INITDIALOG) EndDialog(dialog, 7);
        if (message == WM_SHOWWINDOW) shown = true;
        return 0;
    };
    EXPECT_EQ(RunModal(kOkCancelDialog), 7);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, QuitWhileModalEndsTheDialogAndKeepsTheQuitForTheProgram) {
    headless::OnIdle([] { PostQuitMessage(3); });
    // The dialog ends with 0, and the quit, with its code 3, is still pending afterwards for the
    // program's own loop.
    EXPECT_EQ(RunModal(kOkCancelDialog), 0);
    int code = 0;
    EXPECT_TRUE(headless::QuitPosted(&code));
    EXPECT_EQ(code, 3);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, UnknownTemplateFails) {
    // There is no template with id 999: the modal call returns -1, the modeless one returns
    // nullptr, and the owner is not left disabled.
    EXPECT_EQ(DialogBoxParamA(instance, MAKEINTRESOURCEA(999), owner, ScriptedProcedure, 0), -1);
    EXPECT_EQ(CreateDialogParamA(instance, MAKEINTRESOURCEA(999), owner, ScriptedProcedure, 0), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The progress dialog's way of working: modeless, no caption, a progress bar made
// by its procedure, and events reaching it only through plain dispatch of one
// pending message at a time.
int& Cancelled() {
    // A static flag set only by the Cancel branch of ProgressProcedure and cleared by SetUp.
    static int cancelled = 0;
    return cancelled;
}
INT_PTR ProgressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The bar gets id 801 and sits at (25, 50), 255 by 20, in the dialog's client area, so its
        // right edge is at 280.
        CreateWindowExA(0, PROGRESS_CLASSA, "Check Progress", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 25, 50, 255, 20,
                        dialog, (HMENU)801, nullptr, nullptr);
        // Returning 0 to WM_INITDIALOG sets no focus.
        return 0;
    case WM_COMMAND:
        // Control 1 is this dialog's Cancel button.
        if (LOWORD(wParam) == 1) {
            Cancelled() = 1;
            DestroyWindow(dialog);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(dialog);
        return 0;
    default:
        // Other messages go to DefWindowProcA, but 0 is returned regardless.
        DefWindowProcA(dialog, message, wParam, lParam);
        return 0;
    }
}

class ProgressDialog : public Dialogs {
protected:
    void SetUp() override {
        Dialogs::SetUp();
        Cancelled() = 0;
        // With no owner, the dialog is a top-level window.
        dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(kProgressDialog), nullptr, ProgressProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    // The repair's way: one pending message at a time, translated and dispatched.
    void DispatchPending() {
        MSG msg;
        // Stops after 1000 messages, so a queue that keeps refilling cannot hang the test; without
        // IsDialogMessageA, keys get no dialog handling.
        for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    HWND dialog = nullptr;
};

TEST_F(ProgressDialog, CancelClickWorksThroughPlainDispatch) {
    HWND cancel = GetDlgItem(dialog, 1);
    ASSERT_NE(cancel, nullptr);
    // The click only queues input, and nothing happens until DispatchPending runs.
    headless::Click(cancel, 10, 10);
    DispatchPending();
    EXPECT_EQ(Cancelled(), 1);
    EXPECT_FALSE(IsWindow(dialog));
    // Later calls on the dead dialog do nothing.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 801, PBM_SETPOS, 50, 0), 0);
    EXPECT_FALSE(UpdateWindow(dialog));
    // EndDialog on the destroyed handle returns FALSE.
    EXPECT_FALSE(EndDialog(dialog, 0));
}

TEST_F(ProgressDialog, DialogKeysDoNothingWithoutTheDialogManager) {
    // Without the dialog manager, these keys never become IDOK or IDCANCEL, so the dialog stays
    // and Cancelled stays 0.
    headless::Key(VK_RETURN);
    headless::Key(VK_ESCAPE);
    DispatchPending();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(Cancelled(), 0);
}

TEST_F(ProgressDialog, CloseCommandRemovesTheDialogWithoutCancelling) {
    // SC_CLOSE reaches the WM_CLOSE branch, which destroys the dialog without setting Cancelled.
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    DispatchPending();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Cancelled(), 0);
}

TEST_F(ProgressDialog, BarMadeByTheProcedureShowsItsPosition) {
    HWND bar = GetDlgItem(dialog, 801);
    ASSERT_NE(bar, nullptr);
    RECT r = RectInParent(bar);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 280);
    // The bar's default range is 0 to 100, so a position of 100 fills it.
    SendDlgItemMessageA(dialog, 801, PBM_SETPOS, 100, 0);
    UpdateWindow(dialog);
    EXPECT_EQ(headless::Pixel(bar, 252, 10), kBar) << "the last pixel of the track";
    EXPECT_EQ(GetFocus() == GetDlgItem(dialog, 1), false) << "nobody asked for the focus on Cancel";
    EXPECT_EQ(headless::Pixel(GetDlgItem(dialog, 1), 0, 0), kBlack) << "Cancel is the default button";
}

class DialogItems : public Dialogs {
protected:
    void SetUp() override {
        Dialogs::SetUp();
        dialog = Modeless(kOkCancelDialog, owner);
        ASSERT_NE(dialog, nullptr);
        // The static 200 gets six characters, "abcdef", for the text tests.
        SetDlgItemTextA(dialog, 200, "abcdef");
    }
    HWND dialog = nullptr;
};

struct Cut {
    int size;
    const char* text;
    // count is the return value expected from GetDlgItemTextA.
    UINT count;
};
// Named in test listings by buffer size and text, not as a dump of its bytes.
void PrintTo(const Cut& c, std::ostream* os) { *os << "Size" << c.size << "Of" << std::strlen(c.text); }

class DialogItemText : public DialogItems, public ::testing::WithParamInterface<Cut> {};

TEST_P(DialogItemText, GetDlgItemTextKeepsAtMostSizeLessOneCharacters) {
    for (int id : {200, 201}) {  // a static and an edit field
        SetDlgItemTextA(dialog, id, "abcdef");
        char buffer[16];
        // Filling with 'z' shows any byte written past the size.
        std::memset(buffer, 'z', sizeof buffer);
        // The count excludes the terminator: with a size of 4, the buffer gets "abc" and the call
        // returns 3.
        EXPECT_EQ(GetDlgItemTextA(dialog, id, buffer, GetParam().size), GetParam().count) << id;
        EXPECT_STREQ(buffer, GetParam().text) << id;
        // buffer[size] is the first byte the call must leave alone; with a size of 15 it is the
        // buffer's last byte.
        EXPECT_EQ(buffer[GetParam().size], 'z') << "nothing past the size, id " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DialogItemText,
                         ::testing::Values(Cut{1, "", 0}, Cut{2, "a", 1}, Cut{4, "abc", 3}, Cut{6, "abcde", 5},
                                           Cut{7, "abcdef", 6}, Cut{15, "abcdef", 6}));

TEST_F(DialogItems, ZeroSizeWritesNothing) {
    char buffer[4] = {'z', 'z', 'z', 0};
    // A size of 0 writes nothing, not even a terminator.
    EXPECT_EQ(GetDlgItemTextA(dialog, 200, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'z');
}

TEST_F(DialogItems, MissingItemsAndDeadDialogsFailQuietly) {
    char buffer[8] = "zzzz";
    EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
    EXPECT_EQ(GetDlgItemTextA(dialog, 4242, buffer, sizeof buffer), 0u);
    // Unlike a size of 0, a missing item still gets a terminator written at buffer[0].
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(SetDlgItemTextA(dialog, 4242, "x"));
    EXPECT_FALSE(CheckDlgButton(dialog, 4242, BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dialog, 4242, WM_GETTEXTLENGTH, 0, 0), 0);
    // After DestroyWindow the handle is dead, and every call below fails.
    DestroyWindow(dialog);
    EXPECT_EQ(GetDlgItem(dialog, IDOK), nullptr);
    EXPECT_FALSE(SetDlgItemTextA(dialog, 200, "x"));
    EXPECT_FALSE(EndDialog(dialog, 1));
}

TEST_F(DialogItems, CheckDlgButtonAndIsDlgButtonChecked) {
    HWND name = Modeless(kNameDialog, owner);
    EXPECT_EQ(IsDlgButtonChecked(name, 1102), (UINT)BST_UNCHECKED);
    EXPECT_TRUE(CheckDlgButton(name, 1102, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(name, 1102), (UINT)BST_CHECKED);
    // The push button OK reports BST_UNCHECKED.
    EXPECT_EQ(IsDlgButtonChecked(name, IDOK), (UINT)BST_UNCHECKED);
}

TEST_F(DialogItems, SetDlgItemTextShowsOnScreen) {
    ShowWindow(dialog, SW_SHOW);
    SetDlgItemTextA(dialog, 200, "");
    Settle();
    HWND label = GetDlgItem(dialog, 200);
    RECT all;
    GetClientRect(label, &all);
    // A right edge of 0 means no pixel differs from the face, so the empty text draws nothing.
    EXPECT_EQ(InkBox(label, all, kFace).right, 0);
    SetDlgItemTextA(dialog, 200, "42 Seconds");
    Settle();
    EXPECT_GT(InkBox(label, all, kFace).right, 0);
}

}  // namespace
}  // namespace controlstest
