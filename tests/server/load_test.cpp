// The server under load: 16 clients upload 100 times each at once; every upload
// is acknowledged, and after kill -9 and a restart every acknowledged one is
// there. A SIGTERM in the middle of a load finishes what it has in hand. Both
// stores; PostgreSQL runs a real server of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "httpclient.h"
#include "pgcluster.h"
#include "records/uploadvalues.h"
#include "server/query.h"
#include "serverprocess.h"

namespace {

// One flood is 16 × 100 = 1600 uploads; the SIGTERM test waits for a quarter of them, 400 answers.
constexpr int kClients = 16;
constexpr int kUploadsEach = 100;

// One upload as the table should hold it; ordering and equality over all three fields let whole
// sets be compared.
struct Sent {
    std::string name;
    int level;
    int seconds;
    bool operator<(const Sent& other) const {
        return std::tie(name, level, seconds) < std::tie(other.name, other.level, other.seconds);
    }
    bool operator==(const Sent& other) const {
        return std::tie(name, level, seconds) == std::tie(other.name, other.level, other.seconds);
    }
};

// The two check values come from seconds, level and name through the records helpers; the name is
// percent-encoded for the query.
std::string uploadpath(const Sent& upload) {
    return "/cgi-bin/uploadtime.cgi?name=" + times::percentencode(upload.name) +
           "&a=" + std::to_string(uploadvaluea(upload.seconds, upload.level)) +
           "&b=" + std::to_string(uploadvalueb(upload.name.c_str(), upload.seconds, upload.level));
}

Sent nthupload(int client, int i) {
    // Names are unique per client and index, so no two uploads collide; client 3, i 42 gives "load
    // c3 #42", level 42 % 3 = 0, seconds (111 + 42) % 1000 = 153.
    return {"load c" + std::to_string(client) + " #" + std::to_string(i), i % 3, (client * 37 + i) % 1000};
}

// Everything the table holds, read back through the JSON, as (name, level, seconds).
std::set<Sent> tableholds(int port) {
    std::set<Sent> held;
    // Captures the name and the seconds of each JSON entry, which must start with rank, name and
    // seconds in that order.
    std::regex item("\\{\"rank\":[0-9]+,\"name\":\"([^\"]*)\",\"seconds\":([0-9]+),");
    for (int level = 0; level < 3; level++) {
        // From an address of its own: the load's connections may still be closing.
        auto result = timestest::fetch(port, "/api/times?level=" + std::to_string(level) + "&limit=1000", {},
                                       "127.0.0.9");
        // A failed fetch leaves that level out, so it shows as a mismatch against the acknowledged
        // set.
        if (!result) continue;
        for (std::sregex_iterator it(result->body.begin(), result->body.end(), item), end; it != end; ++it) {
            held.insert({(*it)[1], level, std::stoi((*it)[2])});
        }
    }
    return held;
}

// SQLite with every commit synced, SQLite syncing only at checkpoints, PostgreSQL.
enum class Kind { sqlite, sqlitenormal, postgresql };

// Shares one PostgreSQL cluster across the suite; each test gets a fresh temp directory and its
// own database, a SQLite file inside it or a PostgreSQL database named by a running counter.
class Load : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite() { cluster = new timestest::PgCluster; }
    static void TearDownTestSuite() {
        delete cluster;
        cluster = nullptr;
    }
    void SetUp() override {
        char pattern[] = "/tmp/pixelsifter-load-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        if (GetParam() != Kind::postgresql) {
            database = "sqlite:" + directory + "/times.db";
        } else {
            if (!cluster->available()) GTEST_SKIP() << "no PostgreSQL server: " << cluster->why();
            database = cluster->newdatabase("load" + std::to_string(++databases));
        }
    }
    // Removes the SQLite file and server log with the directory.
    void TearDown() override { std::system(("rm -rf " + directory).c_str()); }

    std::unique_ptr<timestest::ServerProcess> start() {
        std::vector<std::string> arguments{"--database", database, "--rate-limit", "0", "--threads", "16"};
        // Only the second SQLite kind adds this flag; the others keep the server's default sync.
        if (GetParam() == Kind::sqlitenormal) arguments.insert(arguments.end(), {"--sqlite-sync", "normal"});
        auto server = std::make_unique<timestest::ServerProcess>(arguments, directory + "/server.log");
        // EXPECT, since ASSERT cannot return from a function with a value; callers assert
        // started() themselves.
        EXPECT_TRUE(server->started()) << server->banner();
        return server;
    }

    // Every client uploads its share at once; returns what was acknowledged (303).
    std::set<Sent> flood(int port, int each, std::atomic<int>* answered = nullptr) {
        // Guards acknowledged, which every client thread inserts into.
        std::mutex mutex;
        std::set<Sent> acknowledged;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; c++) {
            // c is captured by value and the rest by reference; all threads are joined before
            // flood returns, so the references outlive them.
            clients.emplace_back([&, c] {
                auto client = std::make_unique<timestest::HttpConnection>(port);
                for (int i = 0; i < each; i++) {
                    Sent upload = nthupload(c, i);
                    // A failed request is not retried; that upload is simply not acknowledged.
                    auto result = client->request(uploadpath(upload), {}, "GET", 30000);
                    // A connection the server closed (idle, or stopping): a new one for the next.
                    if (!result) client = std::make_unique<timestest::HttpConnection>(port);
                    // Only a 303 counts; any other status or no answer promises nothing.
                    if (result && result->status == 303) {
                        std::lock_guard<std::mutex> lock(mutex);
                        acknowledged.insert(upload);
                    }
                    // Counts every attempt, answered or not, so the caller's wait advances even
                    // when requests fail.
                    if (answered) (*answered)++;
                }
            });
        }
        for (std::thread& client : clients) client.join();
        return acknowledged;
    }

    static timestest::PgCluster* cluster;
    static int databases;
    std::string directory, database;
};

timestest::PgCluster* Load::cluster = nullptr;
int Load::databases = 0;

TEST_P(Load, EveryAcknowledgedUploadSurvivesKillNine) {
    auto server = start();
    ASSERT_TRUE(server->started());
    // All 1600 must be acknowledged, and the table must hold exactly them both before and after
    // SIGKILL.
    std::set<Sent> acknowledged = flood(server->port(), kUploadsEach);
    EXPECT_EQ(acknowledged.size(), static_cast<size_t>(kClients * kUploadsEach));
    EXPECT_EQ(tableholds(server->port()), acknowledged);

    server->kill9();
    server = start();
    ASSERT_TRUE(server->started());
    EXPECT_EQ(tableholds(server->port()), acknowledged);
}

TEST_P(Load, TermDuringALoadEndsCleanlyAndKeepsWhatWasAcknowledged) {
    auto server = start();
    ASSERT_TRUE(server->started());
    std::atomic<int> answered{0};
    std::set<Sent> acknowledged;
    // flood runs on its own thread so SIGTERM arrives while requests are in flight.
    std::thread load([&] { acknowledged = flood(server->port(), kUploadsEach, &answered); });
    // Waits at most 200 × 10 ms = 2 s for 400 answers before stopping the server.
    for (int i = 0; i < 200 && answered < kClients * kUploadsEach / 4; i++) usleep(10 * 1000);
    EXPECT_EQ(server->terminate(), 0);
    load.join();
    // Ensures the stop came after some uploads had succeeded.
    EXPECT_GT(acknowledged.size(), 0u);

    server = start();
    ASSERT_TRUE(server->started());
    std::set<Sent> held = tableholds(server->port());
    // A subset check: uploads cut off by the stop may or may not be stored, but every acknowledged
    // one must be.
    for (const Sent& upload : acknowledged) {
        EXPECT_TRUE(held.count(upload)) << upload.name << " was acknowledged and is gone";
    }
}

// Supplies both the test name suffix and PrintTo's output.
const char* kindname(Kind kind) {
    switch (kind) {
        case Kind::sqlite: return "SQLite";
        case Kind::sqlitenormal: return "SQLiteNormalSync";
        case Kind::postgresql: return "PostgreSQL";
    }
    // Reached by no enumerator; keeps every path returning.
    return "";
}
void PrintTo(Kind kind, std::ostream* os) { *os << kindname(kind); }

INSTANTIATE_TEST_SUITE_P(Stores, Load, ::testing::Values(Kind::sqlite, Kind::sqlitenormal, Kind::postgresql),
                         [](const ::testing::TestParamInfo<Kind>& test) { return std::string(kindname(test.param)); });

}  // namespace
