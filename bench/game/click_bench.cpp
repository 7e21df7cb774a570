// From a click on an Expert board to the changed pixels handed to the screen, at
// scale 1 and 2: the desktop backend on SDL's dummy video driver (a real window
// surface, no display), the click pushed as SDL's own mouse events at the centre
// of a cell in device pixels, then the program's loop until it has presented.
// A right click flags the cell and the next one takes the flag away again.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>

#include "platform/platform.h"
#include "puzzle/board.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/shell.h"
#include "ui/windows.h"

namespace {

Uint32 MainWindowId() {
    for (Uint32 id = 1; id < 1000; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && std::strcmp(SDL_GetWindowTitle(window), "Pixelsifter") == 0) return id;
    }
    return 0;
}

void PushButton(Uint32 window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Everything pending, dispatched as the game's loop does; the last, empty
// PeekMessageA presents.
void RunPending(HACCEL accelerators) {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) return;
    do {
        if (TranslateAcceleratorA(mainwnd, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    } while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

void BM_ClickToPresentExpert(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    std::string dir = "/tmp/pixelsifter-click-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
        state.SkipWithError("no working directory");
        return;
    }
    HINSTANCE instance = platform::StartDesktop(&programresources);
    if (instance == nullptr || !startprogram(instance, SW_SHOW)) {
        state.SkipWithError("the game did not start");
        return;
    }
    HACCEL accelerators = LoadAcceleratorsA(hinst, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    PostMessageA(mainwnd, WM_COMMAND, CMD_EXPERT, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!TranslateAcceleratorA(mainwnd, accelerators, &msg)) DispatchMessageA(&msg);
    }
    Uint32 window = MainWindowId();
    RECT frame;
    GetWindowRect(mainwnd, &frame);
    POINT cell{blocksize * 3 + blocksize / 2, blocksize * 4 + blocksize / 2};
    ClientToScreen(gamewnd, &cell);
    const int x = (cell.x - frame.left) * scale, y = (cell.y - frame.top) * scale;
    if (window == 0 || xblocks != 15) {
        state.SkipWithError("no Expert board in a window");
        return;
    }
    // The click must reach the cell: one flags it, the next takes the flag away.
    const int before = block[3][4];
    PushButton(window, SDL_MOUSEBUTTONDOWN, x, y);
    PushButton(window, SDL_MOUSEBUTTONUP, x, y);
    RunPending(accelerators);
    if (block[3][4] == before) {
        state.SkipWithError("the click did not reach the cell");
        return;
    }
    PushButton(window, SDL_MOUSEBUTTONDOWN, x, y);
    PushButton(window, SDL_MOUSEBUTTONUP, x, y);
    RunPending(accelerators);
    for (auto _ : state) {
        PushButton(window, SDL_MOUSEBUTTONDOWN, x, y);
        PushButton(window, SDL_MOUSEBUTTONUP, x, y);
        RunPending(accelerators);
    }
    state.counters["window_device_pixels"] = double((frame.right - frame.left) * (frame.bottom - frame.top)) * scale * scale;
    platform::Shutdown();
    std::string cleanup = "rm -rf " + dir;
    if (std::system(cleanup.c_str()) != 0) state.SkipWithError("could not remove the working directory");
}
BENCHMARK(BM_ClickToPresentExpert)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
