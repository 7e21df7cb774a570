// Hostile clients against the real server on 127.0.0.1, while an ordinary
// player from 127.0.0.2 looks at the table and uploads: slow, idle and busy
// keep-alive connections from one address, thousands of idle connections from
// many, and requests that ask for many byte ranges. The player must be
// answered every time within a second (a liveness check with a wide margin,
// not a speed target), and the server must keep its memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "httpclient.h"
#include "records/uploadvalues.h"
#include "server/query.h"
#include "serverprocess.h"

namespace {

using timestest::HttpConnection;
using timestest::Response;
using Clock = std::chrono::steady_clock;

constexpr int kPerAddress = 16;  // the server's default cap

std::string uploadpath(const std::string& name, int level, int seconds) {
    return "/cgi-bin/uploadtime.cgi?name=" + times::percentencode(name) +
           "&a=" + std::to_string(uploadvaluea(seconds, level)) +
           "&b=" + std::to_string(uploadvalueb(name.c_str(), seconds, level));
}

std::string tempdirectory() {
    char pattern[] = "/tmp/pixelsifter-hostile-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

// Room for this many sockets in the test itself; false when the system will
// not give it.
bool roomforfiles(rlim_t wanted) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return false;
    if (files.rlim_cur >= wanted) return true;
    if (files.rlim_max != RLIM_INFINITY && files.rlim_max < wanted) return false;
    files.rlim_cur = wanted;
    return setrlimit(RLIMIT_NOFILE, &files) == 0;
}

// The ordinary player from 127.0.0.2: `count` table pages and `count` uploads,
// each on a connection of its own, spread over `spread`. Returns the slowest
// answer in seconds (a large number when one failed) and says which it was.
double playeranswers(int port, int count, std::chrono::milliseconds spread, const std::string& prefix,
                     std::string* slowestwhat = nullptr) {
    double slowest = 0;
    auto pause = spread / (2 * count);
    for (int i = 0; i < count; i++) {
        for (bool upload : {false, true}) {
            std::string path = upload ? uploadpath(prefix + std::to_string(i), i % 3, 100 + i)
                                      : "/?level=" + std::to_string(i % 3);
            auto start = Clock::now();
            std::optional<Response> answer = timestest::fetch(port, path, {}, "127.0.0.2");
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!answer || answer->status != (upload ? 303 : 200)) seconds = 1e9;
            if (seconds > slowest && slowestwhat) *slowestwhat = path;
            slowest = std::max(slowest, seconds);
            std::this_thread::sleep_for(pause);
        }
    }
    return slowest;
}

enum class Kind { slow, idle, keepalive };

struct Attack {
    Kind kind;
    int connections;
};

const char* kindname(Kind kind) {
    switch (kind) {
        case Kind::slow: return "Slow";
        case Kind::idle: return "Idle";
        case Kind::keepalive: return "KeepAlive";
    }
    return "";
}

void PrintTo(const Attack& attack, std::ostream* os) { *os << attack.connections << " " << kindname(attack.kind); }

class OneAddressAttack : public ::testing::TestWithParam<Attack> {
protected:
    static void SetUpTestSuite() {
        directory = new std::string(tempdirectory());
        // Commits not waiting for the disk: the player's time is the HTTP
        // layer's, not that of a disk the machine's other work keeps busy.
        server = new timestest::ServerProcess(
            {"--database", "sqlite:" + *directory + "/times.db", "--rate-limit", "0", "--sqlite-sync", "normal"});
    }
    static void TearDownTestSuite() {
        delete server;
        std::system(("rm -rf " + *directory).c_str());
        delete directory;
    }
    static std::string* directory;
    static timestest::ServerProcess* server;
    static int attacks;
};

std::string* OneAddressAttack::directory = nullptr;
timestest::ServerProcess* OneAddressAttack::server = nullptr;
int OneAddressAttack::attacks = 0;

// Slow: a header byte every 3 s. Idle: nothing at all. Keep-alive: a whole
// request every 1.5 s, each answered. Every connection of an attack from one address.
TEST_P(OneAddressAttack, ThePlayerIsAnsweredAndConnectionsPastTheCapAreClosedAtOnce) {
    ASSERT_TRUE(server->started()) << server->banner();
    const Attack attack = GetParam();
    ASSERT_TRUE(roomforfiles(static_cast<rlim_t>(attack.connections) + 256));

    std::vector<std::unique_ptr<HttpConnection>> attackers;
    // One address per attack, so that the connections of the one before, which
    // the server may still be closing, do not count against this one's cap.
    std::string from = "127.0.3." + std::to_string(++attacks);
    for (int i = 0; i < attack.connections; i++) {
        attackers.push_back(std::make_unique<HttpConnection>(server->port(), from));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<bool> open(attackers.size());
    int closed = 0;
    for (size_t i = 0; i < attackers.size(); i++) {
        open[i] = attackers[i]->connected() && !attackers[i]->closedwithin(0);
        closed += !open[i];
    }
    EXPECT_EQ(closed, std::max(0, attack.connections - kPerAddress)) << "connections past the cap still open";

    std::atomic<bool> done{false};
    std::atomic<int> keptanswering{0};
    std::thread attacker([&] {
        auto next = Clock::now();
        const auto every = attack.kind == Kind::slow ? std::chrono::milliseconds(3000) : std::chrono::milliseconds(1500);
        const std::string slowhead = "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 's');
        size_t sent = 0;
        while (!done) {
            if (attack.kind != Kind::idle && Clock::now() >= next) {
                for (size_t i = 0; i < attackers.size(); i++) {
                    if (!open[i]) continue;
                    if (attack.kind == Kind::slow) {
                        attackers[i]->send(slowhead.substr(sent, 1));
                    } else if (std::optional<Response> answer = attackers[i]->request("/?level=2", {}, "GET", 2000)) {
                        keptanswering++;
                    }
                }
                sent++;
                next += every;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The player comes after the attack has been going for a while, and
    // spreads its requests over 4 s of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::string slowestwhat;
    double slowest = playeranswers(server->port(), 20, std::chrono::milliseconds(4000),
                                   std::string(kindname(attack.kind)) + std::to_string(attack.connections) + "-",
                                   &slowestwhat);
    done = true;
    attacker.join();
    EXPECT_LT(slowest, 1.0) << "the player waited too long (1e9: no answer) for " << slowestwhat;
    if (attack.kind == Kind::keepalive) {
        EXPECT_GE(keptanswering.load(), std::min(attack.connections, kPerAddress) * 3)
            << "the attacker's own requests should be answered too";
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, OneAddressAttack,
                         ::testing::Values(Attack{Kind::slow, 16}, Attack{Kind::idle, 16},
                                           Attack{Kind::keepalive, 16}, Attack{Kind::slow, 256},
                                           Attack{Kind::idle, 256}, Attack{Kind::keepalive, 256}),
                         [](const ::testing::TestParamInfo<Attack>& test) {
                             return std::string(kindname(test.param.kind)) + std::to_string(test.param.connections);
                         });

TEST(ManyAddresses, TwoThousandIdleConnectionsLeaveThePlayerAnsweredAndMemoryUnder64MB) {
    constexpr int kConnections = 2000;
    if (!roomforfiles(kConnections + 256)) GTEST_SKIP() << "the test cannot open " << kConnections << " sockets here";
    std::string directory = tempdirectory();
    {
        // Idle connections stay for 30 s here, so that all are held at once.
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db", "--rate-limit", "0",
                                         "--idle-timeout", "30", "--sqlite-sync", "normal"});
        ASSERT_TRUE(server.started()) << server.banner();
        std::vector<std::unique_ptr<HttpConnection>> idle;
        auto start = Clock::now();
        // 16 from each of 125 addresses: 127.0.1.1, 127.0.1.2, ...
        for (int i = 0; i < kConnections && Clock::now() - start < std::chrono::seconds(20); i++) {
            std::string from = "127.0.1." + std::to_string(1 + i / kPerAddress);
            idle.push_back(std::make_unique<HttpConnection>(server.port(), from));
            ASSERT_TRUE(idle.back()->connected()) << "connection " << i << " from " << from;
        }
        ASSERT_EQ(idle.size(), static_cast<size_t>(kConnections));
        // Until the server holds them all (bounded: 10 s).
        for (int i = 0; i < 100 && server.openfiles() < kConnections; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_GE(server.openfiles(), kConnections);
        EXPECT_LT(playeranswers(server.port(), 10, std::chrono::milliseconds(1000), "many"), 1.0);
        long kilobytes = server.residentkilobytes();
        EXPECT_GT(kilobytes, 0);
        std::printf("resident memory with %d idle connections: %ld kB\n", kConnections, kilobytes);
        EXPECT_LT(kilobytes, 64 * 1024) << "resident memory with " << kConnections << " idle connections";
        int stillopen = 0;
        for (auto& connection : idle) stillopen += !connection->closedwithin(0);
        EXPECT_EQ(stillopen, kConnections) << "idle connections within the cap were dropped";
    }
    std::system(("rm -rf " + directory).c_str());
}

// The cap on all connections together: past it the server takes no more
// (they wait in the kernel's queue) and answers the waiting ones once the
// crowd leaves.
TEST(TotalLimit, PastTheTotalNewConnectionsWaitUntilRoomComesBack) {
    std::string directory = tempdirectory();
    {
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db", "--max-connections",
                                         "40", "--max-connections-per-address", "0"});
        ASSERT_TRUE(server.started()) << server.banner();
        auto crowd = std::make_unique<std::vector<std::unique_ptr<HttpConnection>>>();
        for (int i = 0; i < 40; i++) crowd->push_back(std::make_unique<HttpConnection>(server.port(), "127.0.0.4"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        HttpConnection waiting(server.port(), "127.0.0.5");
        ASSERT_TRUE(waiting.send("GET /api/times?level=0 HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_FALSE(waiting.read(1000)) << "answered past the limit";
        crowd.reset();
        std::optional<Response> answer = waiting.read(5000);
        ASSERT_TRUE(answer) << "not answered after the crowd left";
        EXPECT_EQ(answer->status, 200);
    }
    std::system(("rm -rf " + directory).c_str());
}

// A client that asks for a large file and never reads it: its connection, and
// the file the answer comes from, are let go after the idle time.
TEST(SlowReader, AClientThatStopsReadingIsLetGo) {
    std::string directory = tempdirectory();
    {
        mkdir((directory + "/web").c_str(), 0755);
        std::string large = directory + "/web/large.data";
        FILE* file = fopen(large.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::string block(1 << 20, 'd');
        for (int i = 0; i < 32; i++) fwrite(block.data(), 1, block.size(), file);
        fclose(file);
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db", "--web-root",
                                         directory + "/web", "--idle-timeout", "1"});
        ASSERT_TRUE(server.started()) << server.banner();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int before = server.openfiles();
        HttpConnection reader(server.port());
        ASSERT_TRUE(reader.send("GET /play/large.data HTTP/1.1\r\nHost: x\r\n\r\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_GE(server.openfiles(), before + 1) << "the answer has not begun";
        int after = 0;
        for (int i = 0; i < 50 && (after = server.openfiles()) > before; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(after, before) << "the stalled answer still holds its connection or file after 5 s";
    }
    std::system(("rm -rf " + directory).c_str());
}

// 16 requests at once, each asking for the largest page 2,000 times over in
// byte ranges: each is answered with the page once, and memory stays put.
TEST(Ranges, ManyRangesAtOnceLeaveMemoryWhereItWas) {
    std::string directory = tempdirectory();
    {
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db", "--rate-limit", "0"});
        ASSERT_TRUE(server.started()) << server.banner();
        HttpConnection filler(server.port());
        for (int i = 0; i < 120; i++) ASSERT_TRUE(filler.request(uploadpath("ranger" + std::to_string(i), 2, 200 + i)));
        std::string page = filler.request("/?level=2")->body;
        ASSERT_GT(page.size(), 10000u);
        long before = server.residentkilobytes();

        std::string ranges = "bytes=0-";
        for (int i = 1; i < 2000; i++) ranges += ",0-";
        ASSERT_GT(ranges.size(), 6000u);
        std::vector<std::unique_ptr<HttpConnection>> askers;
        for (int i = 0; i < 16; i++) {
            askers.push_back(std::make_unique<HttpConnection>(server.port(), "127.0.0.3"));
            askers.back()->send("GET /?level=2 HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n");
        }
        for (auto& asker : askers) {
            std::optional<Response> answer = asker->read(5000);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 200);
            EXPECT_EQ(answer->body, page);
        }
        long after = server.residentkilobytes();
        // An answer made of the ranges asked for would be some 25 MB each, 400 MB
        // for the 16; the margin leaves room for the sanitizers' own bookkeeping.
        EXPECT_LT(after - before, 16 * 1024) << "from " << before << " kB to " << after << " kB";
    }
    std::system(("rm -rf " + directory).c_str());
}

}  // namespace
