/*
 * Records every message sent to windows of the recording classes in one process-wide Recorder, so
 * tests can check what arrived and in what order. RecordingProcedure appends each message to the
 * log and then offers it to that window's own handler, or to the anyWindow handler if the window
 * has none. It falls back to DefWindowProcA unless the handler returns true. CoreTest::SetUp
 * starts the headless platform, empties the recorder and registers the Top, Child and Bare classes
 * before any window is made. TearDown stops the platform and drops the handlers, whose lambdas may
 * hold references to a finished test's locals.
 */
#include "core_fixture.h"

namespace coretest {

// A function-local static, so a single recorder is built on first use and shared by every test;
// SetUp resets its contents rather than replacing it.
Recorder& Record() {
    static Recorder recorder;
    return recorder;
}

// Keeps log order. An empty `only` keeps every message of hwnd, otherwise just the listed ones:
// with only {WM_KEYDOWN} over a log of KEYDOWN, CHAR, KEYUP for hwnd, the result is just KEYDOWN.
std::vector<UINT> Recorder::MessagesOf(HWND hwnd, const std::vector<UINT>& only) const {
    std::vector<UINT> out;
    for (const Received& r : log) {
        if (r.hwnd != hwnd) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
        out.push_back(r.message);
    }
    return out;
}

// Unlike MessagesOf, this spans all windows and keeps whole records, so callers can check hwnd,
// wParam and lParam.
std::vector<Received> Recorder::Only(UINT message) const {
    std::vector<Received> out;
    for (const Received& r : log) {
        if (r.message == message) out.push_back(r);
    }
    return out;
}

LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorder& rec = Record();
    // Logged before any handler runs, so messages a handler causes itself, such as those of a
    // window it creates, appear after this one.
    rec.log.push_back(Received{hwnd, message, wParam, lParam});
    LRESULT result = 0;
    auto it = rec.handlers.find(hwnd);
    if (it != rec.handlers.end()) {
        auto handler = it->second;  // a copy: the handler may change the table
        // A handler returning true supplies the result through `result` and skips DefWindowProcA;
        // returning false leaves the message to default handling.
        if (handler(hwnd, message, wParam, lParam, &result)) return result;
    } else if (rec.anyWindow) {
        auto handler = rec.anyWindow;
        if (handler(hwnd, message, wParam, lParam, &result)) return result;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterRecordingClass(const char* name, HBRUSH background) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProcedure;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // ASSERT_NE in a void function ends only this function on failure, not the calling test; the
    // class name goes into the failure message.
    ASSERT_NE(RegisterClassExA(&wc), 0) << name;
}

void CoreTest::SetUp() {
    instance = headless::Start(nullptr);
    // The recorder is a static that outlives each test, so the previous test's log, handlers and
    // catch-all are dropped here.
    Record().log.clear();
    Record().handlers.clear();
    Record().anyWindow = nullptr;
    // (HBRUSH)(COLOR_WINDOW + 1) is the Win32 way of naming a system colour as a class brush; Bare
    // gets no background brush at all.
    RegisterRecordingClass("Top", (HBRUSH)(COLOR_WINDOW + 1));
    RegisterRecordingClass("Child", CreateSolidBrush(RGB(0, 0, 255)));
    RegisterRecordingClass("Bare", nullptr);
}

void CoreTest::TearDown() {
    headless::Stop();
    // Dropped so no lambda holding references into this test's stack frame survives into the next
    // test.
    Record().handlers.clear();
    Record().anyWindow = nullptr;
}

HWND CoreTest::MakeTop(int x, int y, int width, int height, HMENU menu, const char* title, HWND owner) {
    return CreateWindowExA(0, "Top", title, WS_OVERLAPPED | WS_VISIBLE, x, y, width, height, owner, menu,
                           instance, nullptr);
}

HWND CoreTest::MakeChild(HWND parent, int x, int y, int width, int height, int id, const char* cls) {
    // For a WS_CHILD window the HMENU parameter carries the control id; intptr_t widens the int
    // before the pointer cast.
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance, nullptr);
}

std::string Name(UINT message) {
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_PAINT: return "WM_PAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_TIMER: return "WM_TIMER";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_CLOSE: return "WM_CLOSE";
    // Messages not listed print as their decimal number.
    default: return std::to_string(message);
    }
}

}  // namespace coretest
