// Accelerator table 10: seven plain function keys, each sending its command to
// the window the table is used for, whichever window has the focus.
#include <vector>

#include "tests/resources/headless_fixture.h"

namespace {

// RecordingProcedure gets no per-test context, so the commands it records live at namespace scope,
// and SetUp and Press clear them.
std::vector<WORD> commands;

LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The command identifier is the low word of wParam. Only WM_COMMAND is recorded; every
        // other message goes to the default procedure.
        commands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class AcceleratorsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        commands.clear();
        ASSERT_NE(RegisterWindowClass(hinst, "Recording Window", RecordingProcedure), 0);
        window = CreateWindowExA(0, "Recording Window", "Keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 200,
                                 150, nullptr, nullptr, hinst, nullptr);
        ASSERT_NE(window, nullptr);
        SetFocus(window);
        table = LoadAcceleratorsA(hinst, MAKEINTRESOURCEA(IDA_ACCELERATORS));
        ASSERT_NE(table, nullptr);
        // Messages left from creating the window are pumped first and anything they recorded is
        // dropped, so the first Press sees only its own key.
        headless::RunUntilIdle(window, table);
        commands.clear();
    }

    std::vector<WORD> Press(WORD key, BYTE modifiers = 0) {
        commands.clear();
        headless::Key(key, modifiers);
        headless::RunUntilIdle(window, table);
        return commands;
    }

    HWND window = nullptr;
    HACCEL table = nullptr;
};

TEST_F(AcceleratorsTest, FunctionKeysSendTheirCommands) {
    struct Binding {
        WORD key;
        WORD command;
    };
    const Binding bindings[] = {
        {VK_F1, 211}, {VK_F2, 200}, {VK_F3, 201}, {VK_F4, 202}, {VK_F5, 203}, {VK_F9, 206}, {VK_F12, 210},
    };
    for (const Binding& binding : bindings) {
        // Shows the function key's number, for example 12 for VK_F12.
        SCOPED_TRACE(binding.key - VK_F1 + 1);
        EXPECT_EQ(Press(binding.key), std::vector<WORD>{binding.command});
    }
}

TEST_F(AcceleratorsTest, OtherKeysSendNothing) {
    for (WORD key : {WORD(VK_F6), WORD(VK_F7), WORD(VK_F8), WORD(VK_F10), WORD(VK_F11), WORD('N'), WORD(VK_RETURN)}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Press(key).empty());
    }
}

TEST_F(AcceleratorsTest, TheKeysArePlainWithoutModifiers) {
    // With Ctrl or Shift held, F2 and F12 must send nothing, so the table's entries match only the
    // bare keys.
    for (BYTE modifiers : {BYTE(FCONTROL), BYTE(FSHIFT)}) {
        SCOPED_TRACE(int(modifiers));
        EXPECT_TRUE(Press(VK_F2, modifiers).empty());
        EXPECT_TRUE(Press(VK_F12, modifiers).empty());
    }
}

}  // namespace
