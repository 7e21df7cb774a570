// Timers. A timer is not a queued message: when the queue has nothing else, a
// due timer hands out one WM_TIMER and is rescheduled one period after that
// moment, so a slow loop sees one late tick rather than a burst.
#include <algorithm>

#include "platform/core/core.h"

namespace core {
namespace {

// SetTimer raises any shorter period to this, so a request for 0 ms ticks every 10 ms.
const UINT kShortestPeriod = 10;

// One scheduled timer; due is a GetTickCount time, and proc travels to the caller in the
// WM_TIMER's lParam.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    DWORD due;
    TIMERPROC proc;
};

std::vector<Timer> timers;
UINT_PTR nextThreadTimerId = 1;

// The signed difference survives tick-count wraparound: with due 0xFFFFFFF0 and now 0x10 the
// difference is 0x20, so the timer counts as due.
bool IsDue(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

}  // namespace

// Of the due timers for the filter window or its children, the earliest-due wins; with remove
// false the timer is left as it is and is found again next time.
bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
    if (timers.empty()) return false;
    DWORD now = GetTickCount();
    Timer* best = nullptr;
    for (Timer& t : timers) {
        if (!IsDue(t, now)) continue;
        if (filter != nullptr && t.hwnd != filter && !::IsChild(filter, t.hwnd)) continue;
        if (best == nullptr || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
    }
    if (best == nullptr) return false;
    *msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, POINT{0, 0}};
    // Rescheduled from now rather than from the old due time, so a late loop gets one tick, not
    // several.
    if (remove) best->due = now + best->period;
    return true;
}

// -1 when no timer exists, 0 when one is already due.
long MillisecondsToNextTimer() {
    if (timers.empty()) return -1;
    DWORD now = GetTickCount();
    long soonest = -1;
    for (const Timer& t : timers) {
        long wait = IsDue(t, now) ? 0 : static_cast<long>(t.due - now);
        if (soonest < 0 || wait < soonest) soonest = wait;
    }
    return soonest;
}

void KillTimersOf(HWND hwnd) {
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

void ResetTimers() { timers.clear(); }

}  // namespace core

// A null hwnd ignores the given id and issues a fresh one each call; for a window, the same id
// replaces the timer and restarts its period. 0 signals an unknown or dying window, so a window
// timer with id 0 reports 1.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    using core::timers;
    if (hwnd != nullptr) {
        core::Window* w = core::Find(hwnd);
        if (w == nullptr || w->destroying) return 0;
    } else {
        id = core::nextThreadTimerId++;
    }
    UINT period = std::max(elapseMs, core::kShortestPeriod);
    DWORD due = GetTickCount() + period;
    for (core::Timer& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t = core::Timer{hwnd, id, period, due, proc};
            return hwnd != nullptr ? (id != 0 ? id : 1) : id;
        }
    }
    timers.push_back(core::Timer{hwnd, id, period, due, proc});
    return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    using core::timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
