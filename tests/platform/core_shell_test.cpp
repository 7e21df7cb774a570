// Handing URLs and help files to the desktop, accelerator tables, and the
// helpers that start other programs without a shell.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core_fixture.h"
#include "platform/core/processes.h"

using namespace coretest;

namespace {

class Shell : public CoreTest {};

// The URL carries spaces, shell characters and a fragment, yet the request list must hold exactly
// that string. The opener therefore gets the text as it was given, with nothing quoted, split or
// expanded. A result above 32 counts as success, as ShellExecuteA's results do on Windows.
TEST_F(Shell, OpenHandsTheURLOverUnchanged) {
    const char* url = "http://example.org/cgi-bin/x.cgi?name=a b&c=$(rm -rf)#;";
    HINSTANCE result = ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<intptr_t>(result), 32);
    EXPECT_EQ(headless::ShellRequests(), (std::vector<std::string>{url}));
}

// Each of these must return 32 or less and leave the request list empty: a null file, an empty
// file, any verb but "open", and a target that starts with a dash.
TEST_F(Shell, NothingToOpenOrAnUnknownVerbFails) {
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 0)), 32);
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, 0)), 32);
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "print", "http://x", nullptr, nullptr, 0)), 32);
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "--help", nullptr, nullptr, 0)), 32)
        << "the opener would read it as an option";
    EXPECT_TRUE(headless::ShellRequests().empty());
}

// Each test has a help file of its own: the tests may run at the same time
// in one directory, and one's clean-up must not take another's file away.
class Help : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // For the test AnAbsolutePathIsOpenedToo this gives
        // "core_help_AnAbsolutePathIsOpenedToo.chm". Its content "help" only has to make the file
        // exist.
        file = std::string("core_help_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".chm";
        std::ofstream(file) << "help";
    }
    void TearDown() override {
        // The file goes first and the base fixture's TearDown runs last, the reverse of SetUp's
        // order.
        std::remove(file.c_str());
        CoreTest::TearDown();
    }
    std::string file;
};

// Until SetHelpHandlerAvailable(true), HtmlHelpA returns null and requests nothing. After it,
// HtmlHelpA returns a non-null handle that IsWindow rejects, and it hands the file name over
// exactly as given.
TEST_F(Help, OpensAnExistingFileWhenTheDesktopHasAHandler) {
    HWND top = MakeTop(0, 0, 100, 100);
    EXPECT_EQ(HtmlHelpA(top, file.c_str(), HH_DISPLAY_TOPIC, 0), nullptr) << "no handler yet";
    EXPECT_TRUE(headless::ShellRequests().empty());
    headless::SetHelpHandlerAvailable(true);
    HWND help = HtmlHelpA(top, file.c_str(), HH_DISPLAY_TOPIC, 0);
    EXPECT_NE(help, nullptr);
    EXPECT_FALSE(IsWindow(help)) << "the viewer is not one of our windows";
    EXPECT_EQ(headless::ShellRequests(), (std::vector<std::string>{file}));
}

// An absolute path is passed through unchanged. A "./" prefix, by contrast, is refused in
// AMissingFileOpensNothing.
TEST_F(Help, AnAbsolutePathIsOpenedToo) {
    headless::SetHelpHandlerAvailable(true);
    std::string path = std::filesystem::absolute(file).string();
    EXPECT_NE(HtmlHelpA(nullptr, path.c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(headless::ShellRequests(), (std::vector<std::string>{path}));
}

// How the desktop's opener ends, and what the window that asked hears of it.
struct OpenerEnd {
    const char* label;
    int exit;             // the stand-in opener's status; -1 no opener at all
    intptr_t shellresult;  // what ShellExecuteA returns
    bool told;            // WM_OPENFAILED arrives with the status
};
// gtest prints a parameter through PrintTo, so a failing row shows its label.
void PrintTo(const OpenerEnd& c, std::ostream* os) { *os << c.label; }

class OpenerEnds : public CoreTest, public ::testing::WithParamInterface<OpenerEnd> {};

TEST_P(OpenerEnds, AFailureReachesTheAskingWindowAsAMessage) {
    const OpenerEnd& c = GetParam();
    // The opener's ending is set before the request, so ShellExecuteA runs against it.
    headless::SetOpenerExit(c.exit);
    HWND top = MakeTop(0, 0, 100, 100);
    HINSTANCE result = ShellExecuteA(top, "open", "http://example.org/", nullptr, nullptr, SW_SHOWNORMAL);
    intptr_t code = reinterpret_cast<intptr_t>(result);
    // Any success is folded to 42, so rows can compare success without a particular value. The
    // no-opener row expects 31 instead.
    EXPECT_EQ(code > 32 ? 42 : code, c.shellresult) << "above 32: handed over";
    MSG msg;
    // The peek is filtered to WM_OPENFAILED and removes what it finds, so the second peek below
    // can show there was no duplicate. No message loop runs in between, so the report must already
    // be queued when ShellExecuteA returns.
    bool told = PeekMessageA(&msg, nullptr, WM_OPENFAILED, WM_OPENFAILED, PM_REMOVE) != FALSE;
    EXPECT_EQ(told, c.told);
    if (told) {
        EXPECT_EQ(msg.hwnd, top);
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.exit));
    }
    // Told once only.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_OPENFAILED, WM_OPENFAILED, PM_REMOVE));
}

// Exit 0 is handed over with no message. Exits 3 and 4 still count as handed over (42) but post
// WM_OPENFAILED. An exit of -1 makes ShellExecuteA itself fail with 31 and post nothing. The
// lambda names each instance after its label, for example NoProgramForIt.
INSTANTIATE_TEST_SUITE_P(Table, OpenerEnds,
    ::testing::Values(OpenerEnd{"HandedOver", 0, 42, false},
                      OpenerEnd{"NoProgramForIt", 3, 42, true},
                      OpenerEnd{"ItsProgramFailed", 4, 42, true},
                      OpenerEnd{"NoOpenerAtAll", -1, 31, false}),
    [](const ::testing::TestParamInfo<OpenerEnd>& tested) { return tested.param.label; });

// HtmlHelpA reports a failing viewer the same way as ShellExecuteA. It still returns non-null, and
// exit status 3 arrives as WM_OPENFAILED to the window it was given. The ASSERT stops the test
// before msg is read if no report came.
TEST_F(Help, AViewerThatFailsIsReportedToTheCaller) {
    headless::SetHelpHandlerAvailable(true);
    headless::SetOpenerExit(3);
    HWND top = MakeTop(0, 0, 100, 100);
    EXPECT_NE(HtmlHelpA(top, file.c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_OPENFAILED, WM_OPENFAILED, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, top);
    EXPECT_EQ(msg.wParam, 3u);
}

// The asking window is destroyed right after the request, so the first queued message must not be
// a WM_OPENFAILED aimed at it.
TEST_F(Shell, AWindowGoneBeforeTheOpenerFailedHearsNothing) {
    headless::SetOpenerExit(3);
    HWND top = MakeTop(0, 0, 100, 100);
    ShellExecuteA(top, "open", "http://example.org/", nullptr, nullptr, SW_SHOWNORMAL);
    DestroyWindow(top);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_OPENFAILED);
}

// Three refusals: a name that does not exist, the existing file behind "./", and a null name. In
// each case nothing is handed over and no top-level window appears.
TEST_F(Help, AMissingFileOpensNothing) {
    headless::SetHelpHandlerAvailable(true);
    EXPECT_EQ(HtmlHelpA(nullptr, "no_such_help.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(HtmlHelpA(nullptr, ("./" + file).c_str(), HH_DISPLAY_TOPIC, 0), nullptr) << "bare names only";
    EXPECT_EQ(HtmlHelpA(nullptr, nullptr, HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_TRUE(headless::ShellRequests().empty());
    EXPECT_TRUE(headless::TopLevelWindows().empty()) << "and shows nothing";
}

// Each entry is flags, key and command id. F2 appears twice, told apart only by Shift, so
// modifiers must match exactly. Plain F2 gives 200, while Ctrl+F2 gives no command.
const ACCEL kKeys[] = {
    {FVIRTKEY, VK_F2, 200},
    {FVIRTKEY | FSHIFT, VK_F2, 201},
    {FVIRTKEY | FCONTROL, 'N', 202},
    {FVIRTKEY | FALT, VK_RETURN, 203},
};
const AcceleratorTemplate kAccelerators = {kKeys, 4};
// The table is registered under the integer id 10. Asking for 11 finds nothing.
const ResourceEntry kEntries[] = {{ResourceEntry::Accelerators, MAKEINTRESOURCEA(10), &kAccelerators}};
const ResourceTable kResources = {kEntries, 1};

class Accelerators : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Start restarts the headless backend with kResources and returns the instance that
        // LoadAcceleratorsA searches. The classes are registered after it because a restart drops
        // them.
        instance = headless::Start(&kResources);
        RegisterRecordingClass("Top", (HBRUSH)(COLOR_WINDOW + 1));
        RegisterRecordingClass("Child", nullptr);
        table = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(10));
        ASSERT_NE(table, nullptr);
        main = MakeTop(0, 0, 200, 200);
        child = MakeChild(main, 0, 0, 50, 50);
        // With the focus on the child, a key that is not an accelerator shows up at the child,
        // while commands go to main.
        SetFocus(child);
        // Messages from creation and focus are run off and cleared, so each test sees only what
        // its own keys cause.
        headless::RunUntilIdle();
        Record().Clear();
    }
    HACCEL table = nullptr;
    HWND main = nullptr;
    HWND child = nullptr;
};

struct AccelCase {
    WORD vk;
    BYTE mods;
    int command;  // -1: not an accelerator
};

// headless::Key queues the key with its modifiers, and RunUntilIdle(main, table) runs the loop,
// translating against the table for main. A match gives one WM_COMMAND to main with the id in the
// low word, 1 in the high word and lParam 0, and no key message reaches the child. A miss leaves
// exactly one key-down at the child.
TEST_F(Accelerators, MatchingKeysBecomeCommandsToTheGivenWindow) {
    const AccelCase cases[] = {
        {VK_F2, 0, 200}, {VK_F2, FSHIFT, 201}, {'N', FCONTROL, 202}, {VK_RETURN, FALT, 203},
        {VK_F2, FCONTROL, -1}, {'N', 0, -1}, {VK_F3, 0, -1}, {VK_RETURN, 0, -1},
    };
    for (const AccelCase& c : cases) {
        Record().Clear();
        headless::Key(c.vk, c.mods);
        headless::RunUntilIdle(main, table);
        auto commands = Record().Only(WM_COMMAND);
        auto keys = Record().MessagesOf(child, {WM_KEYDOWN, WM_SYSKEYDOWN});
        if (c.command < 0) {
            EXPECT_TRUE(commands.empty()) << "key " << c.vk;
            EXPECT_EQ(keys.size(), 1u) << "an ordinary key reaches the focused window";
        } else {
            ASSERT_EQ(commands.size(), 1u) << "key " << c.vk;
            EXPECT_EQ(commands[0].hwnd, main) << "sent to the table's window, not the focused one";
            EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.command, 1));
            EXPECT_EQ(commands[0].lParam, 0);
            EXPECT_TRUE(keys.empty()) << "the accelerator consumes the key";
        }
    }
}

// While main is disabled, TranslateAcceleratorA returns 0 and sends nothing, even for F2. A null
// table also gives 0, and loading the unknown id 11 gives a null handle.
TEST_F(Accelerators, ADisabledWindowGetsNoCommands) {
    EnableWindow(main, FALSE);
    MSG msg{child, WM_KEYDOWN, VK_F2, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(main, table, &msg), 0);
    EXPECT_TRUE(Record().Only(WM_COMMAND).empty());
    EXPECT_EQ(TranslateAcceleratorA(main, nullptr, &msg), 0);
    EXPECT_EQ(LoadAcceleratorsA(instance, MAKEINTRESOURCEA(11)), nullptr);
}

// Only key-downs are matched. WM_KEYUP and WM_CHAR carrying VK_F2 both return 0.
TEST_F(Accelerators, OnlyKeyPressesAreTranslated) {
    MSG up{child, WM_KEYUP, VK_F2, 1, 0, {0, 0}};
    MSG character{child, WM_CHAR, VK_F2, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(main, table, &up), 0);
    EXPECT_EQ(TranslateAcceleratorA(main, table, &character), 0);
}

// echo prints its one argument and a newline. Getting the string back whole shows that no shell
// split or expanded it. 5000 is the time limit on the run.
TEST(Processes, ArgumentsReachTheProgramUninterpreted) {
    const std::string tricky = "a b;c&d $(echo no) `x` \"q\" 'r' *";
    EXPECT_EQ(core::RunForOutput({"/bin/echo", tricky}, 5000), tricky + "\n");
}

// A clock that moves on by a second every time it is read: the time limit
// passes at once however slowly the machine runs.
long long fastclockreads = 0;
// The reads return 0, 1000, 2000 and so on. With a limit of 1500, the third read is already past
// it, which is why at least three reads are expected.
long long FastClock() { return 1000 * fastclockreads++; }
// A clock that never moves: only the program's own end finishes the run.
long long StoppedClock() { return 0; }

// sh prints "partial" and is then replaced by sleep 30. The limit passes long before sleep ends,
// so the program is stopped and even the printed line is discarded. The clock is set back with
// nullptr right after the run.
TEST(Processes, ASlowProgramIsStoppedAtTheTimeLimitAndItsOutputDropped) {
    fastclockreads = 0;
    core::SetTimeLimitClock(FastClock);
    std::string output = core::RunForOutput({"/bin/sh", "-c", "echo partial; exec sleep 30"}, 1500);
    core::SetTimeLimitClock(nullptr);
    EXPECT_EQ(output, "") << "a program stopped at the limit gives no half answer";
    EXPECT_GE(fastclockreads, 3) << "the limit was measured on the clock given";
    int status = 0;
    // With WNOHANG, waitpid returns -1 only when this process has no child left, so the stopped
    // program was reaped.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "the stopped program was not left behind";
}

// A limit of 100 is shorter than the 0.2 s sleep, but StoppedClock never passes it. Only the
// program's exit ends the run, and both lines come back.
TEST(Processes, AProgramWithinTheLimitGivesAllItPrinted) {
    core::SetTimeLimitClock(StoppedClock);
    std::string output = core::RunForOutput({"/bin/sh", "-c", "echo one; sleep 0.2; echo two"}, 100);
    core::SetTimeLimitClock(nullptr);
    EXPECT_EQ(output, "one\ntwo\n");
}

// FindOnPath searches the path for a bare name and returns an empty string for a name that
// contains a slash. Running a program that does not exist gives empty output.
TEST(Processes, ProgramsAreFoundOnThePathOnly) {
    EXPECT_FALSE(core::FindOnPath("sh").empty());
    EXPECT_EQ(core::FindOnPath("no-such-program-anywhere"), "");
    EXPECT_EQ(core::FindOnPath("/bin/sh"), "") << "a path is not a name";
    EXPECT_EQ(core::RunForOutput({"/no/such/program"}, 1000), "");
}

// StartDetached returns without waiting. The marker is polled for up to 100 × 20 ms = 2 s until
// touch has made it.
TEST(Processes, ADetachedProgramRunsOnItsOwn) {
    std::string marker = ::testing::TempDir() + "core_detached_marker";
    std::remove(marker.c_str());
    ASSERT_TRUE(core::StartDetached({"/usr/bin/touch", marker}));
    bool appeared = false;
    for (int i = 0; i < 100 && !appeared; ++i) {
        appeared = std::ifstream(marker).good();
        if (!appeared) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(appeared);
    std::remove(marker.c_str());
}

// The status that StartWatched's descriptor reports, waiting at most ten seconds.
int watchedstatus(int fd) {
    pollfd pfd{fd, POLLIN, 0};
    // -1 means nothing arrived within 10000 ms or poll failed. -2 means the read got no byte.
    // Otherwise the single byte read is the status.
    if (poll(&pfd, 1, 10000) != 1) return -1;
    unsigned char status = 0;
    int got = static_cast<int>(read(fd, &status, 1));
    close(fd);
    return got == 1 ? status : -2;
}

struct Ending {
    const char* label;
    std::vector<std::string> argv;
    int status;
};
void PrintTo(const Ending& c, std::ostream* os) { *os << c.label; }

class WatchedProgram : public ::testing::TestWithParam<Ending> {};

// StartWatched returns a descriptor that later carries one status byte. After reading it, no child
// may be left unreaped.
TEST_P(WatchedProgram, ReportsHowItEnded) {
    int fd = core::StartWatched(GetParam().argv);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(watchedstatus(fd), GetParam().status);
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child of ours is left to wait for";
}

// Exit codes pass through as they are (0, 1, 3). A program that cannot be run reports 127, and a
// killed one reports 128 plus the signal, so SIGKILL gives 137.
INSTANTIATE_TEST_SUITE_P(Table, WatchedProgram,
    ::testing::Values(Ending{"Success", {"/bin/true"}, 0},
                      Ending{"Failure", {"/bin/false"}, 1},
                      Ending{"NoHandler", {"/bin/sh", "-c", "exit 3"}, 3},
                      Ending{"CannotRun", {"/no/such/program"}, 127},
                      Ending{"Killed", {"/bin/sh", "-c", "kill -KILL $$"}, 128 + SIGKILL}),
    [](const ::testing::TestParamInfo<Ending>& tested) { return tested.param.label; });

TEST(Processes, AWatchedProgramIsNotWaitedFor) {
    int fd = core::StartWatched({"/bin/sleep", "3"});
    ASSERT_GE(fd, 0);
    pollfd pfd{fd, POLLIN, 0};
    // A zero timeout makes poll return at once, and 0 means no status yet, so StartWatched
    // returned while sleep 3 was still running.
    EXPECT_EQ(poll(&pfd, 1, 0), 0) << "the call returned before the program ended";
    close(fd);  // nobody reads any more: the watcher must not mind
}

}  // namespace
