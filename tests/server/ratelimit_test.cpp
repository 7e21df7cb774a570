// Uploads per client address: N at once, then N a minute; each address on its own.
#include "server/ratelimit.h"

#include <gtest/gtest.h>

#include <string>

namespace times {
namespace {

using std::chrono::seconds;

int allowed(RateLimiter& limiter, const std::string& address, RateLimiter::Clock::time_point when, int tries) {
    int count = 0;
    for (int i = 0; i < tries; i++) count += limiter.allow(address, when) ? 1 : 0;
    return count;
}

TEST(RateLimiter, AllowsNAMinutePerAddress) {
    RateLimiter limiter(30);
    auto start = RateLimiter::Clock::now();
    EXPECT_EQ(allowed(limiter, "10.0.0.1", start, 40), 30);
    EXPECT_EQ(allowed(limiter, "10.0.0.2", start, 40), 30) << "another address has its own allowance";
    EXPECT_EQ(allowed(limiter, "10.0.0.1", start + seconds(10), 40), 5) << "refills at 30 a minute";
    EXPECT_EQ(allowed(limiter, "10.0.0.1", start + seconds(10) + seconds(3600), 40), 30)
        << "an hour later no more than the full allowance";
}

TEST(RateLimiter, ManyAddressesComeAndGo) {
    RateLimiter limiter(2);
    auto start = RateLimiter::Clock::now();
    for (int i = 0; i < 5000; i++) EXPECT_TRUE(limiter.allow("a" + std::to_string(i), start));
    EXPECT_EQ(allowed(limiter, "busy", start + seconds(60), 3), 2);
    // Thousands more a minute later: the idle ones are forgotten and may upload
    // in full again; the one that used its allowance up just now still waits.
    for (int i = 0; i < 5000; i++) limiter.allow("b" + std::to_string(i), start + seconds(61));
    EXPECT_EQ(allowed(limiter, "a7", start + seconds(61), 3), 2);
    EXPECT_FALSE(limiter.allow("busy", start + seconds(61)));
}

TEST(RateLimiter, ZeroMeansNoLimit) {
    RateLimiter limiter(0);
    EXPECT_EQ(allowed(limiter, "10.0.0.1", RateLimiter::Clock::now(), 10000), 10000);
}

}  // namespace
}  // namespace times
