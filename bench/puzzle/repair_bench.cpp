// How long a new board takes to make (initgrid and the uniqueness repair), per
// level over a fixed set of tick counts, and how long one exchange test takes.
//
// NewBoard and NewBoardDispatching report, over the tick counts, the median,
// 90th percentile and maximum of each board's fastest processor time
// (counters median_us, p90_us, max_us). Boards differ a lot, because each
// repair costs a further pass, so the median board is the figure to watch.
// NewBoard runs with the default progress seam, which does nothing;
// NewBoardDispatching installs an event dispatch that does nothing, so the
// search stops at every step as it does under the real dialog.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/headless.h"
#include "puzzle/board.h"
#include "puzzle/boardmasks.h"
#include "puzzle/repair.h"

namespace {

const int boardcount = 201;  // tick counts 1 to 201

void makeboard(DWORD ticks) {
    headless::SetTicks(ticks);
    initgrid();
    fixambiguities(xblocks, yblocks, realblock);
}

// This thread's processor time: other programs sharing the machine do not
// stretch it, as they stretch the wall clock.
double threadmicroseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[(size_t)(share * (values.size() - 1))];
}

void timeboards(benchmark::State& state) {
    level = (int)state.range(0);
    setstage();
    std::vector<double> fastest(boardcount, 1e9);
    int board = 0;
    for (auto _ : state) {
        double start = threadmicroseconds();
        makeboard((DWORD)board + 1);
        fastest[board] = std::min(fastest[board], threadmicroseconds() - start);
        board = (board + 1) % boardcount;
    }
    state.counters["median_us"] = percentile(fastest, 0.5);
    state.counters["p90_us"] = percentile(fastest, 0.9);
    state.counters["max_us"] = percentile(fastest, 1.0);
}
void NewBoard(benchmark::State& state) {
    setrepairprogress(nullptr);
    timeboards(state);
}
BENCHMARK(NewBoard)->Arg(0)->Arg(1)->Arg(2)->Iterations(boardcount * 5)->Unit(benchmark::kMicrosecond);

void nothing() {}

void NewBoardDispatching(benchmark::State& state) {
    RepairProgress seam = {nullptr, nullptr, nothing, nullptr};
    setrepairprogress(&seam);
    timeboards(state);
    setrepairprogress(nullptr);
}
BENCHMARK(NewBoardDispatching)->Arg(0)->Arg(1)->Arg(2)->Iterations(boardcount * 5)->Unit(benchmark::kMicrosecond);

struct Exchange {
    int x, y, x2, y2, w, h;
};

// Makes the Expert board of this tick count in realblock and returns the
// exchanges the search would hand to testswap on it: P equal to S, R equal to
// Q, P different from Q.
std::vector<Exchange> expertexchanges(DWORD ticks) {
    std::vector<Exchange> found;
    level = 2;
    setstage();
    headless::SetTicks(ticks);
    initgrid();
    for (int w = 1; w <= 3; w++)
        for (int h = 1; h <= 3; h++)
            for (int x = 0; x + w <= xblocks; x++)
                for (int y = 0; y + h <= yblocks; y++)
                    for (int x2 = x + w; x2 + w <= xblocks; x2++)
                        for (int y2 = 0; y2 + h <= yblocks; y2++) {
                            if (y2 + h > y && y2 < y + h) continue;
                            if (equalblocks(x, y, x2, y2, w, h, realblock) &&
                                equalblocks(x, y2, x2, y, w, h, realblock) &&
                                !equalblocks(x, y, x2, y, w, h, realblock))
                                found.push_back({x, y, x2, y2, w, h});
                        }
    return found;
}

void TestSwap(benchmark::State& state) {
    std::vector<Exchange> exchanges = expertexchanges(1);
    size_t next = 0;
    for (auto _ : state) {
        const Exchange& e = exchanges[next];
        benchmark::DoNotOptimize(
            testswap(e.x, e.y, e.x2, e.y2, e.w, e.h, realblock, xblocks, yblocks));
        next = next + 1 == exchanges.size() ? 0 : next + 1;
    }
}
BENCHMARK(TestSwap);

// The search's own exchange test on the same exchanges, on the board as masks.
void ExchangeKeepsRuns(benchmark::State& state) {
    std::vector<Exchange> exchanges = expertexchanges(1);
    static boardmasks::Board<uint64_t> masks;
    masks.load(realblock, xblocks, yblocks);
    size_t next = 0;
    for (auto _ : state) {
        const Exchange& e = exchanges[next];
        benchmark::DoNotOptimize(masks.exchangekeepsruns(e.x, e.y, e.x2, e.y2, e.w, e.h));
        next = next + 1 == exchanges.size() ? 0 : next + 1;
    }
}
BENCHMARK(ExchangeKeepsRuns);

}  // namespace
