// A small real program for the end-to-end test of the desktop backend: a
// window with a menu bar, a child and a push button, which reports the input it
// receives on standard output and paints known colours. The child holds the
// mouse capture from a press to its release.
//
// `core_e2e_window busy MS` starts the way a program with work to do at
// start-up does: its window shown at one size, a "busy" popup shown over it and
// kept painting for MS milliseconds of a PeekMessage loop, the popup destroyed,
// the window resized, and only then the message loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

const MenuTemplateItem kFileItems[] = {{"E&xit", 9, nullptr, 0}};
const MenuTemplateItem kBar[] = {{"&File", 0, kFileItems, 1}};
const MenuTemplate kMenu = {kBar, 1};
const ResourceEntry kEntries[] = {{ResourceEntry::Menu, MAKEINTRESOURCEA(1), &kMenu}};
const ResourceTable kResources = {kEntries, 1};
const int kButtonId = 7;

void Report(const char* what, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    char name[32];
    GetWindowTextA(hwnd, name, sizeof name);
    std::printf("%s %s %d %d %u\n", what, name, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                static_cast<unsigned>(wParam));
    std::fflush(stdout);
}

LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        Report("press", hwnd, wParam, lParam);
        if (GetParent(hwnd) != nullptr) SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) Report("move", hwnd, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            Report("release", hwnd, wParam, lParam);
            ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        Report("key", hwnd, wParam, 0);
        return 0;
    case WM_CHAR:
        Report("char", hwnd, wParam, 0);
        return 0;
    case WM_PAINT: {
        // A red square at (10, 10) to (40, 40) of the client area.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (GetParent(hwnd) == nullptr) {
            RECT square{10, 10, 40, 40};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &square, red);
            DeleteObject(red);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == 9) DestroyWindow(hwnd);
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
            std::printf("click %d\n", kButtonId);
            std::fflush(stdout);
        }
        return 0;
    case WM_DESTROY:
        if (GetParent(hwnd) == nullptr) {
            std::printf("destroyed\n");
            std::fflush(stdout);
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool Register(const char* name, HBRUSH background) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProcedure;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

// The busy start-up: the popup repaints as a progress dialog would, while the
// loop takes one pending message per step.
void BusyStartup(HWND top, HINSTANCE instance, int milliseconds) {
    HWND busy = CreateWindowExA(0, "E2E Window", "busy", WS_POPUP | WS_BORDER, 60, 60, 120, 40, top, nullptr,
                                instance, nullptr);
    ShowWindow(busy, SW_SHOW);
    UpdateWindow(busy);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(milliseconds)) {
        InvalidateRect(busy, nullptr, FALSE);
        UpdateWindow(busy);
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    DestroyWindow(busy);
    SetWindowPos(top, nullptr, 0, 0, 240, 160, SWP_NOMOVE | SWP_NOZORDER);
    std::printf("busy over\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool busy = argc == 3 && std::strcmp(argv[1], "busy") == 0;
    HINSTANCE instance = platform::StartDesktop(&kResources);
    if (instance == nullptr) return 2;
    if (!Register("E2E Window", (HBRUSH)(COLOR_WINDOW + 1)) || !Register("E2E Child", CreateSolidBrush(RGB(0, 128, 0)))) {
        return 3;
    }
    HWND top = CreateWindowExA(0, "E2E Window", "core-e2e", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 40, 30, 240,
                               busy ? 100 : 160, nullptr, LoadMenuA(instance, MAKEINTRESOURCEA(1)), instance, nullptr);
    CreateWindowExA(0, "E2E Child", "child", WS_CHILD | WS_VISIBLE, 100, 50, 60, 40, top, nullptr, instance, nullptr);
    CreateWindowExA(0, WC_BUTTONA, "Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 170, 100, 60, 24, top,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(kButtonId)), instance, nullptr);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    if (busy) BusyStartup(top, instance, std::atoi(argv[2]));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    platform::Shutdown();
    return static_cast<int>(msg.wParam);
}
