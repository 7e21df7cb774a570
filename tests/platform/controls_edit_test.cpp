// The single-line edit field: typing and editing keys, the length limit, the
// field that stops taking characters when full, its text and its caret.
#include <cstring>
#include <string>

#include "controls_fixture.h"

namespace controlstest {
namespace {

class Edits : public ControlsTest {
protected:
    // The base SetUp runs first, then the host is made and the edit is created as its child. Focus
    // and Settle come last, so pending messages are handled before any test body types into the
    // edit.
    void SetUp() override {
        ControlsTest::SetUp();
        host = MakeHost();
        edit = MakeControl(WC_EDITA, "", WS_BORDER | WS_TABSTOP, 20, 20, 200, 22, 1101, host);
        SetFocus(edit);
        Settle();
    }
    // Reads the selection through EM_GETSEL and records a failure when start and end differ. It is
    // only meant for states where the selection has collapsed to a caret, and it returns the end
    // position.
    DWORD Caret() {
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, end) << "no selection expected";
        return end;
    }
    // Counts the EN_CHANGE notifications recorded from id 1101. Each comparison adds 0 or 1, so
    // commands from other controls, or with other codes, are ignored.
    int Changes() const {
        int changes = 0;
        for (const Command& c : Commands()) changes += c.id == 1101 && c.code == EN_CHANGE;
        return changes;
    }
    // Selects the font the control reports through WM_GETFONT into the window's DC, measures the
    // text and restores the previous font. Tests therefore compare against widths in the control's
    // own font, including one set later with WM_SETFONT.
    static int Width(HWND hwnd, const std::string& text) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ previous = SelectObject(dc, (HFONT)SendMessageA(hwnd, WM_GETFONT, 0, 0));
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
        SelectObject(dc, previous);
        ReleaseDC(hwnd, dc);
        return size.cx;
    }
    HWND host = nullptr;
    HWND edit = nullptr;
};

// A step of a keyboard session: text to type, or a key to press.
struct Step {
    // A non-null text is typed. Otherwise a nonzero key is pressed, and a step with both empty
    // does nothing.
    const char* text;
    WORD key;
};
struct Session {
    const char* name;
    const char* start;
    // Sessions list fewer than six steps. Aggregate initialisation zero-fills the rest, leaving
    // text null and key 0, so the loop skips them.
    Step steps[6];
    // The expected field text and caret position after every step has run.
    const char* text;
    DWORD caret;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const Session& c, std::ostream* os) { *os << c.name; }

class EditSessions : public Edits, public ::testing::WithParamInterface<Session> {};

// The start text is set first and the steps run in order. For "TypingAfterSetTextAppends", "Ann"
// plus a typed "e" gives "Anne" with the caret at 4, so the caret sits at the end after
// SetWindowTextA.
TEST_P(EditSessions, TextAndCaret) {
    const Session& s = GetParam();
    SetWindowTextA(edit, s.start);
    for (const Step& step : s.steps) {
        if (step.text) headless::Type(step.text);
        else if (step.key) headless::Key(step.key);
    }
    Settle();
    EXPECT_EQ(TextOf(edit), s.text);
    EXPECT_EQ(Caret(), s.caret);
}

// The lambda names each instance by Session::name, so the names must be distinct. In LeftThenType,
// "abc" with two Lefts moves the caret from 3 to 1, and "X" then gives "aXbc" with the caret at 2.
// In ControlCharactersAreNotText, the tab, the escape byte and Return add nothing, leaving "ab"
// with the caret at 2.
INSTANTIATE_TEST_SUITE_P(
    Table, EditSessions,
    ::testing::Values(
        Session{"Typing", "", {{"abc", 0}}, "abc", 3},
        Session{"TypingAfterSetTextAppends", "Ann", {{"e", 0}}, "Anne", 4},
        Session{"Backspace", "abc", {{nullptr, VK_BACK}}, "ab", 2},
        Session{"BackspaceAtStartDoesNothing", "abc", {{nullptr, VK_HOME}, {nullptr, VK_BACK}}, "abc", 0},
        Session{"DeleteAtStart", "abc", {{nullptr, VK_HOME}, {nullptr, VK_DELETE}}, "bc", 0},
        Session{"DeleteAtEndDoesNothing", "abc", {{nullptr, VK_DELETE}}, "abc", 3},
        Session{"LeftThenType", "abc", {{nullptr, VK_LEFT}, {nullptr, VK_LEFT}, {"X", 0}}, "aXbc", 2},
        Session{"LeftStopsAtStart", "ab", {{nullptr, VK_LEFT}, {nullptr, VK_LEFT}, {nullptr, VK_LEFT}, {"X", 0}},
                "Xab", 1},
        Session{"RightStopsAtEnd", "ab", {{nullptr, VK_HOME}, {nullptr, VK_RIGHT}, {nullptr, VK_RIGHT},
                                          {nullptr, VK_RIGHT}, {"X", 0}}, "abX", 3},
        Session{"HomeThenEnd", "abc", {{nullptr, VK_HOME}, {"1", 0}, {nullptr, VK_END}, {"2", 0}}, "1abc2", 5},
        Session{"BackspaceInTheMiddle", "abcd", {{nullptr, VK_LEFT}, {nullptr, VK_BACK}}, "abd", 2},
        Session{"ControlCharactersAreNotText", "", {{"a\tb\x1b", 0}, {nullptr, VK_RETURN}}, "ab", 2}),
    [](const ::testing::TestParamInfo<Session>& tested) { return std::string(tested.param.name); });

TEST_F(Edits, TypingReplacesTheSelection) {
    SetWindowTextA(edit, "Anonymous");
    // A start of 0 and an end of -1 select everything. The checks below confirm the range 0..9
    // covers all nine characters before typing replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
    headless::Type("Bo");
    Settle();
    EXPECT_EQ(TextOf(edit), "Bo");
}

TEST_F(Edits, ShiftWithMovingKeysSelects) {
    SetWindowTextA(edit, "abcdef");
    // From the caret at 6, two Shift+Left presses extend the selection to 4..6. Shift+Home then
    // stretches it to 0..6, so "X" replaces the whole text.
    headless::Key(VK_LEFT, FSHIFT);
    headless::Key(VK_LEFT, FSHIFT);
    Settle();
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 6u);
    headless::Key(VK_HOME, FSHIFT);
    headless::Type("X");
    Settle();
    EXPECT_EQ(TextOf(edit), "X");
    SetWindowTextA(edit, "abcdef");
    SendMessageA(edit, EM_SETSEL, 2, 4);
    // The plain Right collapses the selection 2..4 to 4, so "-" goes after "abcd".
    headless::Key(VK_RIGHT);  // a selection collapses to its end
    headless::Type("-");
    Settle();
    EXPECT_EQ(TextOf(edit), "abcd-ef");
}

TEST_F(Edits, BackspaceAndDeleteRemoveTheSelection) {
    SetWindowTextA(edit, "abcdef");
    // Backspace removes only the selected "bc", giving "adef". The range 2..4 of "adef" is "ef",
    // so Delete leaves "ad".
    SendMessageA(edit, EM_SETSEL, 1, 3);
    headless::Key(VK_BACK);
    Settle();
    EXPECT_EQ(TextOf(edit), "adef");
    SendMessageA(edit, EM_SETSEL, 2, 4);
    headless::Key(VK_DELETE);
    Settle();
    EXPECT_EQ(TextOf(edit), "ad");
}

TEST_F(Edits, LimitStopsTyping) {
    // With a limit of 4, only "abcd" of "abcdef" is kept. Backspace frees one place ("abc"), so
    // only "x" of "xy" fits.
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    headless::Type("abcdef");
    Settle();
    EXPECT_EQ(TextOf(edit), "abcd");
    headless::Key(VK_BACK);
    headless::Type("xy");
    Settle();
    EXPECT_EQ(TextOf(edit), "abcx");
}

TEST_F(Edits, FullFieldStopsTypingWithoutScrolling) {
    // The field is 60 pixels wide and has no ES_AUTOHSCROLL, so typing stops once the text fills
    // it.
    HWND narrow = MakeControl(WC_EDITA, "", WS_BORDER, 20, 60, 60, 22, 1102, host);
    SetFocus(narrow);
    std::string typed(40, 'W');
    headless::Type(typed);
    Settle();
    std::string kept = TextOf(narrow);
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), typed.size());
    EXPECT_LE(Width(narrow, kept), 60) << "what was kept fits the field";
    // The 8-pixel slack allows for the border and margin inside the 60-pixel window. The kept text
    // plus one more W must overrun what is left.
    EXPECT_GT(Width(narrow, kept + "W"), 60 - 8) << "one more would not have fitted";
    // Narrow characters still go in after a wide one was refused.
    headless::Key(VK_BACK);
    headless::Type("ii");
    Settle();
    EXPECT_EQ(TextOf(narrow), kept.substr(0, kept.size() - 1) + "ii");
}

TEST_F(Edits, ScrollingFieldTakesTextPastItsWidth) {
    // The same 60-pixel width with ES_AUTOHSCROLL keeps all 40 characters.
    HWND wide = MakeControl(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 20, 60, 60, 22, 1102, host);
    SetFocus(wide);
    headless::Type(std::string(40, 'W'));
    Settle();
    EXPECT_EQ(TextOf(wide), std::string(40, 'W'));
}

TEST_F(Edits, EveryChangeTellsTheParent) {
    // "ab" gives two changes, Left none and Backspace one, for 3 in total. Every recorded command
    // must also come from this edit.
    headless::Type("ab");
    headless::Key(VK_LEFT);  // no change
    headless::Key(VK_BACK);
    Settle();
    EXPECT_EQ(Changes(), 3);
    for (const Command& c : Commands()) EXPECT_EQ(c.control, edit);
}

TEST_F(Edits, GetTextCutsAtTheBufferSize) {
    SetWindowTextA(edit, "abcdef");
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    // A size of 4 leaves room for three characters and the terminator, and the call returns 3.
    // buffer[4] keeps its 'z' fill, while both length queries still report all 6 characters.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 4, (LPARAM)buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'z') << "nothing written past the size";
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(GetWindowTextLengthA(edit), 6);
}

TEST_F(Edits, FieldIsSunkenAndWhiteWithTheTextInside) {
    SetWindowTextA(edit, "Hello");
    // Moving the focus to the host removes the caret, so only the border and text are drawn. The
    // outermost top-left pixel is shadow and the next one in is black, while the bottom-right
    // corner is white with face colour inside it: a two-line sunken border.
    SetFocus(host);
    Settle();
    EXPECT_EQ(headless::Pixel(edit, 0, 0), kShadow);
    EXPECT_EQ(headless::Pixel(edit, 1, 1), kBlack);
    EXPECT_EQ(headless::Pixel(edit, 199, 21), kWhite);
    EXPECT_EQ(headless::Pixel(edit, 198, 20), kFace);
    // Finds the non-white pixels inside the border. The text must start at x 3 or later and be no
    // wider than its measured width.
    RECT ink = InkBox(edit, RECT{2, 2, 198, 20}, kWhite);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, 3);
    EXPECT_LE(ink.right - ink.left, Width(edit, "Hello"));
}

TEST_F(Edits, CaretBlinksWhileFocused) {
    SetWindowTextA(edit, "ab");
    Settle();
    // The column just after "ab", given that the text starts at x 3. More than 5 black pixels
    // there counts as a visible caret, and each 600-tick advance toggles it.
    int x = 3 + Width(edit, "ab");
    auto caretColumnInk = [&] { return CountColour(edit, RECT{x, 2, x + 1, 20}, kBlack); };
    EXPECT_GT(caretColumnInk(), 5) << "shown at once";
    headless::AdvanceTicks(600);
    Settle();
    EXPECT_EQ(caretColumnInk(), 0) << "hidden after one blink";
    headless::AdvanceTicks(600);
    Settle();
    EXPECT_GT(caretColumnInk(), 5) << "shown again";
    SetFocus(host);
    Settle();
    EXPECT_EQ(caretColumnInk(), 0) << "no caret without the focus";
}

TEST_F(Edits, ClickPlacesTheCaretAtTheNearestBoundary) {
    SetWindowTextA(edit, "abcdef");
    SetFocus(host);
    // The click lands one pixel right of the boundary between "c" and "d", so the nearest boundary
    // is 3. The click also moves the focus from the host to the edit.
    int boundary = 3 + Width(edit, "abc");
    headless::Click(edit, boundary + 1, 10);
    Settle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Caret(), 3u);
}

TEST_F(Edits, FontOfTheControlMeasuresTheField) {
    // Width measures with this 24-pixel font because WM_SETFONT gave it to the control. Fewer than
    // 10 "m"s then fit in 100 pixels.
    HFONT big = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HWND narrow = MakeControl(WC_EDITA, "", WS_BORDER, 20, 60, 100, 30, 1102, host);
    SendMessageA(narrow, WM_SETFONT, (WPARAM)big, FALSE);
    SetFocus(narrow);
    headless::Type(std::string(30, 'm'));
    Settle();
    std::string kept = TextOf(narrow);
    EXPECT_LE(Width(narrow, kept), 100);
    EXPECT_LT(kept.size(), 10u) << "a big font fills the field sooner";
}

// The clipboard keys: what the field holds and what the clipboard holds
// (UTF-8, as the desktop has it) after one key on a field with a selection.
struct ClipboardCase {
    const char* name;
    const char* start;
    // Equal values place the caret without a selection, as in the paste cases.
    DWORD from, to;       // the selection before the key (from == to: the caret)
    const char* clipboard;  // before
    WORD key;
    BYTE mods;
    const char* text;       // after
    const char* clipboardAfter;
};
void PrintTo(const ClipboardCase& c, std::ostream* os) { *os << c.name; }

class EditClipboard : public Edits, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(EditClipboard, KeysCutCopyAndPaste) {
    const ClipboardCase& c = GetParam();
    // Every case runs with a limit of 12, and the clipboard is filled before the key is pressed.
    SendMessageA(edit, EM_LIMITTEXT, 12, 0);
    SetWindowTextA(edit, c.start);
    SendMessageA(edit, EM_SETSEL, c.from, c.to);
    headless::SetClipboardText(c.clipboard);
    headless::Key(c.key, c.mods);
    Settle();
    EXPECT_EQ(TextOf(edit), c.text);
    EXPECT_EQ(headless::ClipboardText(), c.clipboardAfter);
}

// In APastePastTheLimitKeepsWhatFits, ten characters plus "klm" under the limit of 12 keep only
// "kl". A clipboard holding a letter the code page lacks, or a tab, leaves the field unchanged,
// while a line break cuts the paste at its first line. In TheEuroSignIsTaken and
// CopyGivesTheDesktopUtf8, the clipboard's multibyte form and the field's single byte convert each
// way. In CtrlXCuts, 1..3 of "Anne" removes "nn" to leave "Ae", and the cut text replaces "old".
INSTANTIATE_TEST_SUITE_P(
    Table, EditClipboard,
    ::testing::Values(
        ClipboardCase{"CtrlVPastesAtTheCaret", "Ann", 3, 3, "ette", 'V', FCONTROL, "Annette", "ette"},
        ClipboardCase{"ShiftInsertPastes", "Ann", 1, 1, "-", VK_INSERT, FSHIFT, "A-nn", "-"},
        ClipboardCase{"PasteReplacesTheSelection", "Ann", 0, 3, "Bob", 'V', FCONTROL, "Bob", "Bob"},
        ClipboardCase{"TheEuroSignIsTaken", "", 0, 0, "5 \xE2\x82\xAC", 'V', FCONTROL, "5 \x80", "5 \xE2\x82\xAC"},
        ClipboardCase{"ALetterTheCodePageLacksRefusesThePaste", "Ann", 3, 3, "Zo\xC3\xAB \xC4\x80", 'V', FCONTROL,
                      "Ann", "Zo\xC3\xAB \xC4\x80"},
        ClipboardCase{"OnlyTheFirstLineIsPasted", "", 0, 0, "Dee\r\nsecond", 'V', FCONTROL, "Dee", "Dee\r\nsecond"},
        ClipboardCase{"APastePastTheLimitKeepsWhatFits", "abcdefghij", 10, 10, "klm", 'V', FCONTROL,
                      "abcdefghijkl", "klm"},
        ClipboardCase{"APasteIntoAFullFieldChangesNothing", "abcdefghijkl", 12, 12, "m", 'V', FCONTROL,
                      "abcdefghijkl", "m"},
        ClipboardCase{"ATabIsNoText", "", 0, 0, "a\tb", 'V', FCONTROL, "", "a\tb"},
        ClipboardCase{"CtrlCCopiesTheSelection", "Anne", 1, 3, "old", 'C', FCONTROL, "Anne", "nn"},
        ClipboardCase{"CtrlInsertCopies", "Anne", 0, 4, "old", VK_INSERT, FCONTROL, "Anne", "Anne"},
        ClipboardCase{"CopyGivesTheDesktopUtf8", "5\x80", 0, 2, "old", 'C', FCONTROL, "5\x80", "5\xE2\x82\xAC"},
        ClipboardCase{"CopyWithoutSelectionKeepsTheClipboard", "Anne", 2, 2, "old", 'C', FCONTROL, "Anne", "old"},
        ClipboardCase{"CtrlXCuts", "Anne", 1, 3, "old", 'X', FCONTROL, "Ae", "nn"},
        ClipboardCase{"ShiftDeleteCuts", "Anne", 0, 1, "old", VK_DELETE, FSHIFT, "nne", "A"}),
    [](const ::testing::TestParamInfo<ClipboardCase>& tested) { return tested.param.name; });

TEST_F(Edits, CtrlASelectsEverythingAndOffersItToAMiddleClick) {
    SetWindowTextA(edit, "Anne");
    SendMessageA(edit, EM_SETSEL, 1, 1);
    // The true flag addresses the second clipboard, the one ClipboardText(true) reads. It starts
    // empty here.
    headless::SetClipboardText("", true);
    headless::Key('A', FCONTROL);
    Settle();
    // Starting at 9 rather than 0 means an EM_GETSEL that wrote nothing could not pass the checks
    // for 0 and 4.
    DWORD start = 9, end = 9;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(headless::ClipboardText(true), "Anne");
    EXPECT_EQ(headless::ClipboardText(false), "") << "selecting is not copying";
    headless::Type("B");
    Settle();
    EXPECT_EQ(TextOf(edit), "B");
}

TEST_F(Edits, AMiddleClickPastesTheLastSelectionWhereItWasPressed) {
    SetWindowTextA(edit, "abcdef");
    SetFocus(host);
    // The two clipboards get different text, so the result shows which one the middle click
    // pasted.
    headless::SetClipboardText("\xE2\x82\xAC", true);
    headless::SetClipboardText("not this", false);
    int boundary = 3 + Width(edit, "abc");
    // The extra argument 2 makes this the middle-button click the test is named for. It lands
    // nearest boundary 3, as in the earlier click test.
    headless::Click(edit, boundary + 1, 10, 2);
    Settle();
    EXPECT_EQ(GetFocus(), edit);
    // The literal is split in two because a \x escape keeps consuming hex digits, and "def" would
    // otherwise be swallowed into it. The one inserted byte moves the caret from 3 to 4.
    EXPECT_EQ(TextOf(edit), "abc\x80" "def");
    EXPECT_EQ(Caret(), 4u);
}

}  // namespace
}  // namespace controlstest
