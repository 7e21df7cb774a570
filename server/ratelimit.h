// Uploads per client address: a bucket per address that holds up to N uploads
// and refills at N a minute. Addresses idle long enough to be full again are
// forgotten, so the table stays as small as the last minute's clients.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace times {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimiter(int perminute);  // 0: no limit
    bool allow(const std::string& address, Clock::time_point now);

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forgetidle(Clock::time_point now);

    int perminute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t nextsweep_ = 1024;
};

}  // namespace times
