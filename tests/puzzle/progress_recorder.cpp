/*
 * Fills one file-wide ProgressLog from the operations recordprogress hands out, after resetting
 * it. Each bar carries the dispatch count so far, and the hook runs after each dispatch is
 * counted.
 */
#include "progress_recorder.h"

namespace {

ProgressLog log;
std::function<void(int)> hook;

void onopen() { log.opens++; }
void onclose() { log.closes++; }
void onbar(int position) { log.bars.push_back({log.dispatches, position}); }
void ondispatch() {
    log.dispatches++;
    if (hook) hook(log.dispatches);
}

}  // namespace

RepairProgress recordprogress(std::function<void(int)> ondispatchhook) {
    log = ProgressLog();
    hook = std::move(ondispatchhook);
    return RepairProgress{onopen, onbar, ondispatch, onclose};
}

const ProgressLog& recordedprogress() { return log; }

// For 2 x 2 there is one size, 2 columns times 2 rows, so a pass has 4 steps.
int stepsperpass(int width, int height) {
    int steps = 0;
    for (int w = 1; w <= width / 2; w++)
        for (int h = 1; h <= height / 2 && w * h <= 32; h++) steps += (width - w + 1) * (height - h + 1);
    return steps;
}
