// Storage failures, summed up: during an outage every upload (and every look
// at the table) fails, and a line for each would bury the log. The first
// failure is logged at once; those that follow within the minute are counted
// and logged as one line ("N uploads failed in the last minute") when the
// minute is over, whether or not another failure comes to trigger it.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace times {

class FailureLog {
public:
    using Clock = std::chrono::steady_clock;
    using Sink = std::function<void(const std::string& line)>;

    // `what` names one failed thing, as in "upload": the line says "uploads".
    explicit FailureLog(Sink sink, std::string what = "upload", Clock::duration period = std::chrono::minutes(1));

    // One more could not be done, for this reason.
    void failed(const std::string& reason, Clock::time_point now);
    // Writes the count of the minute now past, if there is one. Call it often.
    void tick(Clock::time_point now);

private:
    void flush(Clock::time_point now);  // mutex held

    Sink sink_;
    std::string what_;
    Clock::duration period_;
    std::mutex mutex_;
    bool logged_ = false;      // a line went out at lastline_
    Clock::time_point lastline_;
    int pending_ = 0;          // failures since then, not yet in a line
    std::string lastreason_;
};

}  // namespace times
