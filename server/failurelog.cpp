/*
 * Counts failures under one mutex and writes summary lines through the sink. failed() writes at
 * once when nothing has been logged yet or a period has passed since the last line, and tick()
 * writes any leftover count once the period is over.
 */
#include "server/failurelog.h"

namespace times {

FailureLog::FailureLog(Sink sink, std::string what, Clock::duration period)
    : sink_(std::move(sink)), what_(std::move(what)), period_(period) {}

void FailureLog::failed(const std::string& reason, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_++;
    lastreason_ = reason;
    if (!logged_ || now - lastline_ >= period_) flush(now);
}

void FailureLog::tick(Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_ > 0 && logged_ && now - lastline_ >= period_) flush(now);
}

void FailureLog::flush(Clock::time_point now) {
    // With three failures the line reads "3 uploads failed in the last minute: " followed by the
    // last reason.
    std::string line = pending_ == 1 ? "1 " + what_ + " failed" : std::to_string(pending_) + " " + what_ + "s failed";
    if (logged_) line += " in the last minute";
    sink_(line + ": " + lastreason_);
    logged_ = true;
    lastline_ = now;
    pending_ = 0;
}

}  // namespace times
