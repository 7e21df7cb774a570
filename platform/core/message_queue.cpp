// The thread's message queue and the calls that feed and drain it.
//
// A message loop takes, in this order: posted messages, then input (routed to a
// window only when it is taken, so a dialog opened by one click receives the
// keys that follow), then the quit message, then paints (parents before
// children), then due timers. When none is left the changed pixels are
// presented and GetMessageA waits.
#include <stdexcept>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/headless.h"

namespace core {
namespace {

std::deque<MSG> posted;
bool quitPending = false;
int quitCode = 0;

// A range of 0 to 0 takes every message.
bool InRange(UINT message, UINT low, UINT high) {
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// A window filter takes the window and its descendants.
bool Matches(const MSG& m, HWND filter, UINT low, UINT high) {
    if (filter != nullptr && m.hwnd != filter && !::IsChild(filter, m.hwnd)) return false;
    return InRange(m.message, low, high);
}

bool TakePosted(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (Matches(*it, filter, low, high)) {
            *out = *it;
            if (remove) posted.erase(it);
            return true;
        }
    }
    return false;
}

// The sooner of the next timer and the next look at the watched openers.
long MillisecondsToWake() {
    long timer = MillisecondsToNextTimer();
    long opener = MillisecondsToNextOpenerCheck();
    if (timer < 0) return opener;
    if (opener < 0) return timer;
    return timer < opener ? timer : opener;
}

bool TakeMessage(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
    CheckOpeners();
    if (!posted.empty() && TakePosted(out, filter, low, high, remove)) return true;
    // Routing input may post messages of its own (a menu choice), so the
    // queue is looked at again after each piece.
    while (HasInput()) {
        RouteOneInput();
        if (!posted.empty() && TakePosted(out, filter, low, high, remove)) return true;
    }
    if (quitPending && filter == nullptr) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, GetTickCount(), POINT{0, 0}};
        if (remove) quitPending = false;
        return true;
    }
    if (PendingPaints() > 0 && InRange(WM_PAINT, low, high) && NextPaint(out, filter)) return true;
    if (InRange(WM_TIMER, low, high) && TakeDueTimer(out, filter, remove)) return true;
    return false;
}

void PresentAll() {
    if (!AnythingToPresent()) return;
    Backend* backend = CurrentBackend();
    for (HWND hwnd : TopLevels()) {
        Window* w = Find(hwnd);
        if (w == nullptr || !w->Visible() || w->framesHeld) continue;
        if (w->frameDirty) DrawMenuBarInto(w);
        if (w->dirty.right > w->dirty.left && w->dirty.bottom > w->dirty.top) {
            RECT dirty = w->dirty;
            w->dirty = RECT{0, 0, 0, 0};
            if (backend != nullptr) backend->Present(*w, dirty);
        }
    }
    PresentDone();
}

}  // namespace

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    WNDPROC proc = w->cls->proc;
    return proc(hwnd, message, wParam, lParam);
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
}

void PostFront(const MSG& msg) { posted.push_front(msg); }

void PurgeMessagesFor(HWND hwnd) {
    for (auto it = posted.begin(); it != posted.end();) {
        it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
    }
}

void ResetQueue() {
    posted.clear();
    quitPending = false;
    quitCode = 0;
}

bool QuitPending(int* code) {
    if (quitPending && code != nullptr) *code = quitCode;
    return quitPending;
}

void PresentChanges() { PresentAll(); }

}  // namespace core

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return core::Send(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && core::Find(hwnd) == nullptr) return FALSE;
    core::Post(hwnd, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    core::quitPending = true;
    core::quitCode = exitCode;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) return -1;
    for (;;) {
        core::Backend* backend = core::CurrentBackend();
        if (backend == nullptr) throw headless::Stalled("GetMessageA: no backend has been started, so no input can come");
        backend->Pump(true);
        if (core::TakeMessage(msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        core::PresentAll();
        backend->Wait(core::MillisecondsToWake());
    }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr) return FALSE;
    core::Backend* backend = core::CurrentBackend();
    if (backend != nullptr) backend->Pump(false);
    if (core::TakeMessage(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return TRUE;
    core::PresentAll();
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (msg->hwnd != nullptr && core::Find(msg->hwnd) == nullptr) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return core::Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
