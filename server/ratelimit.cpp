/*
 * Limits uploads per client address with token buckets. allow refills the address's bucket from
 * the time elapsed, then takes one token; when the table reaches nextsweep_, it first drops every
 * bucket that has become full again, all under one mutex.
 */
#include "server/ratelimit.h"

#include <algorithm>

namespace times {

RateLimiter::RateLimiter(int perminute) : perminute_(perminute) {}

// With 30 a minute, 0 tokens and 30 seconds elapsed, this gives 0 + 0.5 × 30 = 15, capped at 30.
double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    double minutes = std::chrono::duration<double>(now - bucket.last).count() / 60.0;
    return std::min<double>(perminute_, bucket.tokens + minutes * perminute_);
}

void RateLimiter::forgetidle(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        // A full bucket is the same as a fresh one, so forgetting it changes no answer.
        if (refilled(it->second, now) >= perminute_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
    // The next sweep waits until the table has doubled, and not before 1024 entries, so sweeps
    // stay rare.
    nextsweep_ = std::max<size_t>(1024, buckets_.size() * 2);
}

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (perminute_ <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() >= nextsweep_) forgetidle(now);
    // A new address starts full and is charged at once; only existing buckets are refilled.
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{static_cast<double>(perminute_), now});
    Bucket& bucket = it->second;
    if (!fresh) {
        bucket.tokens = refilled(bucket, now);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace times
