// The window layer's hot paths: an empty PeekMessageA (the repair asks once
// per step, ten thousand times per board), painting a 15 x 12 board of raised
// cells as the game does, presenting a 300 x 130 dialog, and measuring and
// drawing a line of dialog text.
//
// The desktop backend runs on SDL's dummy video driver unless SDL_VIDEODRIVER
// says otherwise (run with SDL_VIDEODRIVER=x11 under X to measure a display).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/core.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

const ResourceTable kNoResources = {nullptr, 0};
const int kCell = 19;
const int kColumns = 15;
const int kRows = 12;

HBRUSH darkGrey;
HBRUSH grey;
HPEN greyPen;
HPEN blackPen;

// One raised cell: three dark fills, the face, and the rising diagonal.
void PaintRaisedCell(HDC dc, int x, int y) {
    int l = x * kCell, t = y * kCell, s = kCell;
    RECT bottom{l + 1, t + s - 1, l + s, t + s};
    RECT right{l + s - 1, t + 1, l + s, t + s};
    RECT dark{l + 2, t + 2, l + s, t + s};
    RECT face{l + 2, t + 2, l + s - 2, t + s - 2};
    FillRect(dc, &bottom, darkGrey);
    FillRect(dc, &right, darkGrey);
    FillRect(dc, &dark, darkGrey);
    FillRect(dc, &face, grey);
    SelectObject(dc, greyPen);
    MoveToEx(dc, l, t + s - 1, nullptr);
    LineTo(dc, l + s, t - 1);
    SelectObject(dc, blackPen);
}

LRESULT BoardProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) PaintRaisedCell(dc, x, y);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void RegisterBoardClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = BoardProcedure;
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    wc.lpszClassName = "Bench Board";
    RegisterClassExA(&wc);
}

HWND MakeBoard(int width, int height) {
    RegisterBoardClass();
    HWND board = CreateWindowExA(0, "Bench Board", "board", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width, height,
                                 nullptr, nullptr, nullptr, nullptr);
    SetTimer(board, 2900, 1000, nullptr);  // the game's clock is running while it repairs
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return board;
}

long ResidentKilobytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
    }
    std::fclose(status);
    return kb;
}

void BM_PeekMessageEmptyQueueHeadless(benchmark::State& state) {
    headless::Start(nullptr);
    MakeBoard(kColumns * kCell + 1, kRows * kCell + 1);
    MSG msg;
    for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    headless::Stop();
}
BENCHMARK(BM_PeekMessageEmptyQueueHeadless);

void BM_PeekMessageEmptyQueueDesktop(benchmark::State& state) {
    if (platform::StartDesktop(&kNoResources) == nullptr) {
        state.SkipWithError("no desktop backend");
        return;
    }
    MakeBoard(kColumns * kCell + 1, kRows * kCell + 1);
    MSG msg;
    for (auto _ : state) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    state.counters["resident_MB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
    platform::Shutdown();
}
BENCHMARK(BM_PeekMessageEmptyQueueDesktop);

void BM_PaintBoardOfRaisedCells(benchmark::State& state) {
    headless::Start(nullptr);
    HWND board = MakeBoard(kColumns * kCell + 1, kRows * kCell + 1);
    for (auto _ : state) {
        InvalidateRect(board, nullptr, TRUE);
        UpdateWindow(board);
    }
    if (headless::Pixel(board, 5, 5) != GetSysColor(COLOR_BTNFACE)) state.SkipWithError("the board is not painted");
    headless::Stop();
}
BENCHMARK(BM_PaintBoardOfRaisedCells);

void BM_PresentDialog300x130(benchmark::State& state) {
    if (platform::StartDesktop(&kNoResources) == nullptr) {
        state.SkipWithError("no desktop backend");
        return;
    }
    HWND dialog = MakeBoard(300, 130);
    core::Window* w = core::Find(dialog);
    for (auto _ : state) {
        core::MarkDirty(w, RECT{0, 0, 300, 130});
        core::PresentChanges();
    }
    platform::Shutdown();
}
BENCHMARK(BM_PresentDialog300x130);

// Text is laid out glyph by glyph (no kerning): measuring a dialog line, and
// drawing lines that are new each time (no cached picture of the line).
void BM_MeasureDialogLine(benchmark::State& state) {
    headless::Start(nullptr);
    HWND window = MakeBoard(300, 130);
    HDC dc = GetDC(window);
    SIZE size{};
    for (auto _ : state) {
        GetTextExtentPoint32A(dc, "A Brackwater Games puzzle", 25, &size);
        benchmark::DoNotOptimize(size);
    }
    ReleaseDC(window, dc);
    headless::Stop();
}
BENCHMARK(BM_MeasureDialogLine);

void BM_DrawNewDialogLine(benchmark::State& state) {
    headless::Start(nullptr);
    HWND window = MakeBoard(300, 130);
    HDC dc = GetDC(window);
    char line[40];
    unsigned n = 0;
    for (auto _ : state) {
        ++n;
        std::snprintf(line, sizeof line, "Grid completed in %u:%.2u seconds", n, n % 100);
        TextOutA(dc, 4, 4, line, int(std::strlen(line)));
    }
    ReleaseDC(window, dc);
    headless::Stop();
}
BENCHMARK(BM_DrawNewDialogLine);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    darkGrey = CreateSolidBrush(RGB(127, 127, 127));
    grey = GetSysColorBrush(COLOR_BTNFACE);
    greyPen = CreatePen(PS_SOLID, 1, RGB(212, 208, 200));
    blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
