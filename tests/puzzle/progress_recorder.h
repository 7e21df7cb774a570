// A progress seam for tests: records what the repair shows and lets a test act
// at a chosen event dispatch, as a user pressing Cancel would.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "puzzle/repair.h"

struct ProgressLog {
    int opens = 0;
    int closes = 0;
    int dispatches = 0;
    // Every bar position with the number of dispatches made before it was set.
    std::vector<std::pair<int, int>> bars;

    std::vector<int> positions() const {
        std::vector<int> result;
        for (const auto& bar : bars) result.push_back(bar.second);
        return result;
    }
    bool operator==(const ProgressLog& other) const {
        return opens == other.opens && closes == other.closes &&
               dispatches == other.dispatches && bars == other.bars;
    }
};

// Starts a fresh log; `ondispatch` (if given) runs at every dispatch with the
// number of dispatches so far, this one included.
RepairProgress recordprogress(std::function<void(int)> ondispatch = nullptr);
const ProgressLog& recordedprogress();

// Installs the recorder in the library for the life of the object.
class RecordingProgress {
  public:
    explicit RecordingProgress(std::function<void(int)> ondispatch = nullptr) {
        RepairProgress seam = recordprogress(std::move(ondispatch));
        setrepairprogress(&seam);
    }
    ~RecordingProgress() { setrepairprogress(nullptr); }
    const ProgressLog& log() const { return recordedprogress(); }
};

// The y steps of one pass that makes no repair: one per rectangle size, column
// and row the search visits.
int stepsperpass(int width, int height);
