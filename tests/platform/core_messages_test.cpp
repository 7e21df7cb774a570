// The message queue: sending, posting, quitting, timers with the driven clock,
// and loops that would wait for input a test never gives.
#include "core_fixture.h"

using namespace coretest;

namespace {

// Adds nothing to CoreTest; MakeTop, Record and the driven loop all come from that fixture.
class Messages : public CoreTest {};

TEST_F(Messages, SendIsSynchronousAndReturnsTheProceduresResult) {
    HWND top = MakeTop(0, 0, 100, 100);
    // Returning true means the handler set *result itself; for any other message it returns false
    // and lets the message go on, so only WM_USER is answered here.
    Record().handlers[top] = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_USER) return false;
        *result = static_cast<LRESULT>(wParam * 2);
        return true;
    };
    // 21 doubled is 42, and this holds with no loop run, so the procedure must run inside
    // SendMessageA.
    EXPECT_EQ(SendMessageA(top, WM_USER, 21, 0), 42);
}

TEST_F(Messages, PostedMessagesArriveInOrderThroughTheLoop) {
    HWND top = MakeTop(0, 0, 100, 100);
    // Draining the creation messages first means the Clear below starts an empty log, and only the
    // posted messages get counted.
    headless::RunUntilIdle();
    Record().Clear();
    // wParam carries the post order 0, 1, 2, so the check below can tell a reordering from a loss.
    for (int i = 0; i < 3; ++i) PostMessageA(top, WM_USER, i, 0);
    EXPECT_TRUE(Record().log.empty()) << "posting delivers nothing by itself";
    headless::RunUntilIdle();
    auto got = Record().Only(WM_USER);
    ASSERT_EQ(got.size(), 3u);
    // Entry i must carry wParam i, which checks first-in, first-out delivery.
    for (WPARAM i = 0; i < 3; ++i) EXPECT_EQ(got[i].wParam, i);
}

TEST_F(Messages, PeekWithoutRemoveLeavesTheMessage) {
    HWND top = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    PostMessageA(top, WM_USER, 7, 0);
    MSG msg;
    // The PM_NOREMOVE peek reports WM_USER but leaves it queued, so the PM_REMOVE peek still finds
    // it with wParam 7, and a third peek finds the queue empty.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, FiltersSelectByWindowAndRange) {
    HWND a = MakeTop(0, 0, 100, 100);
    HWND b = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    MSG msg;
    // Filtering on b skips a's message, even though a's was posted first.
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    // The range WM_USER+5 to WM_USER+9 covers neither queued message, so nothing is returned or
    // removed.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    // The range's upper bound is inclusive, so WM_USER+1 from a matches.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
}

TEST_F(Messages, GetMessageEndsOnQuitWithItsCode) {
    HWND top = MakeTop(0, 0, 100, 100);
    PostMessageA(top, WM_USER, 0, 0);
    // The quit comes after the WM_USER post, so GetMessageA must hand out that message and the
    // creation messages before it returns zero.
    PostQuitMessage(3);
    MSG msg;
    int dispatched = 0;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        ++dispatched;
    }
    // When the loop ends, msg holds the WM_QUIT itself, with the exit code in wParam.
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_GE(dispatched, 1) << "messages posted before the quit still arrive";
}

TEST_F(Messages, RunUntilIdleLeavesTheQuitForTheProgramsLoop) {
    MakeTop(0, 0, 100, 100);
    PostQuitMessage(5);
    // RunUntilIdle dispatches what is queued but leaves the quit pending for the program's own
    // loop.
    headless::RunUntilIdle();
    int code = 0;
    EXPECT_TRUE(headless::QuitPosted(&code));
    EXPECT_EQ(code, 5);
    MSG msg;
    // The program's GetMessageA takes the quit and returns zero; afterwards QuitPosted reports
    // nothing, so taking the quit clears it.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_FALSE(headless::QuitPosted());
}

TEST_F(Messages, AWaitingLoopWithNothingToDoStallsNamingTheOpenWindows) {
    // This title is what the stall text must name, in double quotes.
    MakeTop(0, 0, 100, 100, nullptr, "Waiting Room");
    headless::RunUntilIdle();
    MSG msg;
    try {
        // Nothing is queued and there is no timer or idle step, so GetMessageA cannot return; it
        // is expected to throw headless::Stalled instead of blocking.
        GetMessageA(&msg, nullptr, 0, 0);
        FAIL() << "GetMessageA returned with nothing to give";
    } catch (const headless::Stalled& stalled) {
        EXPECT_NE(std::string(stalled.what()).find("\"Waiting Room\""), std::string::npos) << stalled.what();
    }
}

TEST_F(Messages, IdleStepsRunOneAtATimeWhileALoopWaits) {
    HWND top = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    int ran = 0;
    // The idle steps run in the order they were registered.
    headless::OnIdle([&] {
        ++ran;
        PostMessageA(top, WM_USER, 1, 0);
    });
    headless::OnIdle([&] {
        ++ran;
        PostQuitMessage(0);
    });
    MSG msg;
    // The first call finds the queue empty and runs just one idle step. It returns the WM_USER
    // that step posted, and ran is 1.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(ran, 1);
    // The second call runs the second step, whose quit makes GetMessageA return zero.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(ran, 2);
}

// The clock moves only through AdvanceTicks and SetTicks, so due times are exact.
class Timers : public CoreTest {};

TEST_F(Timers, FireWhenTheDrivenClockPassesTheirTime) {
    HWND top = MakeTop(0, 0, 100, 100);
    // Given a window, SetTimer returns the caller's id, 2900, not a new one.
    ASSERT_EQ(SetTimer(top, 2900, 1000, nullptr), 2900u);
    // 999 ticks is one short of the 1000-tick period; the single tick added later reaches it.
    headless::AdvanceTicks(999);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_TIMER).empty());
    headless::AdvanceTicks(1);
    headless::RunUntilIdle();
    auto ticks = Record().Only(WM_TIMER);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].hwnd, top);
    // WM_TIMER carries the timer id in wParam.
    EXPECT_EQ(ticks[0].wParam, 2900u);
}

TEST_F(Timers, ALateLoopSeesOneTickNotABurst) {
    HWND top = MakeTop(0, 0, 100, 100);
    SetTimer(top, 1, 100, nullptr);
    // Ten periods pass with no loop run, yet only one WM_TIMER is delivered, not ten.
    headless::AdvanceTicks(1000);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_TIMER).size(), 1u);
    // The next due time counts from the late delivery at 1000: 1099 is short, 1100 fires.
    headless::AdvanceTicks(99);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_TIMER).size(), 1u) << "the next tick is one period after the late one";
    headless::AdvanceTicks(1);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_TIMER).size(), 2u);
}

TEST_F(Timers, KillTimerAndDestroyStopThem) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    SetTimer(top, 1, 100, nullptr);
    SetTimer(child, 2, 100, nullptr);
    // The first KillTimer succeeds; a second call for the same id returns false because the timer
    // is gone.
    EXPECT_TRUE(KillTimer(top, 1));
    EXPECT_FALSE(KillTimer(top, 1));
    // Destroying the child must also drop its timer 2: after 500 ticks (five periods) neither
    // timer has fired.
    DestroyWindow(child);
    headless::AdvanceTicks(500);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_TIMER).empty());
}

TEST_F(Timers, SettingAgainRestartsThePeriod) {
    HWND top = MakeTop(0, 0, 100, 100);
    SetTimer(top, 1, 100, nullptr);
    headless::AdvanceTicks(90);
    // Setting id 1 again at tick 90 restarts its period, so it is due at 190, not 100: tick 180
    // stays quiet, tick 190 fires.
    SetTimer(top, 1, 100, nullptr);
    headless::AdvanceTicks(90);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_TIMER).empty());
    headless::AdvanceTicks(10);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_TIMER).size(), 1u);
}

// A global because the callback gets no context; the test clears it first, since it persists
// across tests.
std::vector<std::pair<UINT_PTR, DWORD>> procCalls;
void TimerCallback(HWND, UINT, UINT_PTR id, DWORD time) { procCalls.push_back({id, time}); }

TEST_F(Timers, ATimerProcedureIsCalledByDispatch) {
    procCalls.clear();
    // With no window, the id argument 0 is not used; SetTimer returns an id of its own, nonzero,
    // and the callback must receive it.
    UINT_PTR id = SetTimer(nullptr, 0, 50, TimerCallback);
    ASSERT_NE(id, 0u);
    headless::AdvanceTicks(50);
    headless::RunUntilIdle();
    ASSERT_EQ(procCalls.size(), 1u);
    EXPECT_EQ(procCalls[0].first, id);
    // The time passed equals the 50 ticks advanced, so this relies on the fixture starting the
    // clock at zero.
    EXPECT_EQ(procCalls[0].second, 50u);
}

TEST_F(Timers, GetMessageWaitsForTheNextTimerThroughIdleSteps) {
    HWND top = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    SetTimer(top, 9, 1000, nullptr);
    // The idle step moves the clock one full period, so the waiting GetMessageA finds the timer
    // due instead of stalling.
    headless::OnIdle([] { headless::AdvanceTicks(1000); });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(Timers, TheTickCountWrapsAndTimersFollowIt) {
    HWND top = MakeTop(0, 0, 100, 100);
    // The clock starts 0x100 below the 32-bit wrap. With a 0x200 period, the timer is due at 0x100
    // after the wrap.
    headless::SetTicks(0xFFFFFF00u);
    SetTimer(top, 1, 0x200, nullptr);
    // 0x1FF ticks carry the clock past zero to 0xFF, one short of the due time; the next tick
    // lands on 0x100.
    headless::AdvanceTicks(0x1FF);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_TIMER).empty());
    headless::AdvanceTicks(1);
    EXPECT_EQ(GetTickCount(), 0x100u);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_TIMER).size(), 1u);
}

}  // namespace
