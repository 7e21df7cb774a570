// The native side of the web benchmark's new-game figure: F2 on an Expert game
// to the new board presented, on the headless backend, in milliseconds. Prints
// "native_f2_expert_ms <median> <fastest> <slowest>" over the runs asked for.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/headless.h"
#include "puzzle/board.h"
#include "resources/resources.h"
#include "ui/shell.h"
#include "ui/windows.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    HINSTANCE instance = headless::Start(&programresources);
    if (!startprogram(instance, SW_SHOW)) return 1;
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    headless::Key(VK_F5);
    headless::RunUntilIdle(mainwnd, accelerators);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        headless::AdvanceTicks(1000);  // each board from another tick count
        auto start = std::chrono::steady_clock::now();
        headless::Key(VK_F2);
        headless::RunUntilIdle(mainwnd, accelerators);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("native_f2_expert_ms %.2f %.2f %.2f\n", ms[ms.size() / 2], ms.front(), ms.back());
    return level == 2 ? 0 : 1;
}
