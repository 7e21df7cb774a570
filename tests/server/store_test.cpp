// The two stores behave alike: each name's best per level, ranks with shared
// places, the mark of a name below the top, and what a reopened database holds.
// The PostgreSQL cases run against a real server started for the suite.
#include "server/store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "pgcluster.h"

namespace times {
namespace {

enum class Kind { sqlite, postgresql };

class StoreTest : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite() { cluster = new timestest::PgCluster; }
    static void TearDownTestSuite() {
        delete cluster;
        cluster = nullptr;
    }

    void SetUp() override {
        if (GetParam() == Kind::sqlite) {
            char pattern[] = "/tmp/pixelsifter-store-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            directory = pattern;
            url = "sqlite:" + directory + "/times.db";
        } else {
            if (!cluster->available()) GTEST_SKIP() << "no PostgreSQL server: " << cluster->why();
            database = "store" + std::to_string(++databases);
            url = cluster->newdatabase(database);
        }
        store = openstore(url, 4);
    }
    void TearDown() override {
        store.reset();
        if (!directory.empty()) std::system(("rm -rf " + directory).c_str());
    }

    Recorded record(const std::string& name, int level, int seconds, long long now) {
        return store->record(Upload{name, level, seconds}, now);
    }

    static timestest::PgCluster* cluster;
    static int databases;
    std::string directory, database, url;
    std::unique_ptr<Store> store;
};

timestest::PgCluster* StoreTest::cluster = nullptr;
int StoreTest::databases = 0;

TEST_P(StoreTest, EachNameKeepsItsBestPerLevel) {
    struct Step {
        const char* name;
        int level, seconds;
        long long now;
        Outcome outcome;
        int best;
    };
    const Step steps[] = {
        {"abc", 0, 100, 1000, Outcome::added, 100},
        {"abc", 0, 120, 1001, Outcome::slower, 100},
        {"abc", 0, 100, 1002, Outcome::same, 100},
        {"abc", 0, 90, 1003, Outcome::improved, 90},
        {"abc", 1, 300, 1004, Outcome::added, 300},  // another level, another row
        {"ABC", 0, 95, 1005, Outcome::added, 95},    // names are bytes: case counts
    };
    for (const Step& step : steps) {
        Recorded recorded = record(step.name, step.level, step.seconds, step.now);
        EXPECT_EQ(recorded.outcome, step.outcome) << step.name << " " << step.seconds;
        EXPECT_EQ(recorded.best, step.best) << step.name << " " << step.seconds;
    }
    std::vector<Entry> beginner = store->top(0, 100);
    ASSERT_EQ(beginner.size(), 2u);
    EXPECT_EQ(beginner[0].name, "abc");
    EXPECT_EQ(beginner[0].seconds, 90);
    EXPECT_EQ(beginner[0].date, 1003);  // the date the best was set, not of the slower tries
    EXPECT_EQ(beginner[1].name, "ABC");
    ASSERT_EQ(store->top(1, 100).size(), 1u);
    EXPECT_TRUE(store->top(2, 100).empty());
}

TEST_P(StoreTest, TopIsByTimeThenEarliestWithSharedRanks) {
    record("late", 2, 50, 2000);
    record("early", 2, 50, 1000);
    record("fast", 2, 40, 3000);
    record("slow", 2, 70, 500);
    record("\xE9t\xE9", 2, 50, 1000);  // same time and date as "early": by name, bytes
    std::vector<Entry> top = store->top(2, 100);
    ASSERT_EQ(top.size(), 5u);
    const std::pair<const char*, int> expected[] = {
        {"fast", 1}, {"early", 2}, {"\xE9t\xE9", 2}, {"late", 2}, {"slow", 5}};
    for (size_t i = 0; i < top.size(); i++) {
        EXPECT_EQ(top[i].name, expected[i].first) << i;
        EXPECT_EQ(top[i].rank, expected[i].second) << i;
    }
    EXPECT_EQ(store->top(2, 2).size(), 2u);
    EXPECT_TRUE(store->top(2, 0).empty());
}

TEST_P(StoreTest, FindGivesTheRankOfANameBelowTheTop) {
    for (int i = 0; i < 120; i++) record("p" + std::to_string(i), 1, 100 + i, 1000);
    std::optional<Entry> found = store->find(1, "p110");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rank, 111);
    EXPECT_EQ(found->seconds, 210);
    EXPECT_FALSE(store->find(1, "nobody"));
    EXPECT_FALSE(store->find(0, "p1"));
}

TEST_P(StoreTest, RacingUploadsLeaveEveryBestAndTheFastestOfEachName) {
    // Eight threads: 100 names of their own each, and all of them on "shared".
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; i++) {
                record("t" + std::to_string(t) + "n" + std::to_string(i), i % 3, 200 + i, 1000);
                record("shared", 0, 500 - t * 10 - i, 1000 + i);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    size_t total = 0;
    for (int level = 0; level < kLevels; level++) total += store->top(level, 1000).size();
    EXPECT_EQ(total, 801u);
    std::optional<Entry> shared = store->find(0, "shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->seconds, 500 - 70 - 99);
}

TEST_P(StoreTest, ReopenedDatabaseHoldsEverything) {
    record("kept", 0, 123, 4567);
    store.reset();
    store = openstore(url, 2);
    std::optional<Entry> found = store->find(0, "kept");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->seconds, 123);
    EXPECT_EQ(found->date, 4567);
}

TEST_P(StoreTest, NewerSchemaIsRefused) {
    store.reset();
    if (GetParam() == Kind::sqlite) {
        std::string path = directory + "/times.db";
        ASSERT_EQ(std::system(("sqlite3 " + path + " 'UPDATE pixelsifter_schema SET version = 2'").c_str()), 0);
    } else {
        ASSERT_EQ(cluster->sql(database, "UPDATE pixelsifter_schema SET version = 2"), "");
    }
    try {
        openstore(url, 1);
        FAIL() << "a database of schema 2 was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("schema version 2"), std::string::npos) << error.what();
    }
}

const char* kindname(Kind kind) { return kind == Kind::sqlite ? "SQLite" : "PostgreSQL"; }
void PrintTo(Kind kind, std::ostream* os) { *os << kindname(kind); }

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Kind::sqlite, Kind::postgresql),
                         [](const auto& info) { return std::string(kindname(info.param)); });

TEST(OpenStore, BadUrlsSayWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"mysql://x", "unknown database"},
        {"sqlite:", "needs a file name"},
        {"sqlite:/nonexistent-directory/times.db", "cannot open"},
        {"postgresql://nobody@/none?host=/nonexistent&port=1", "cannot connect"},
    };
    for (const auto& [url, problem] : cases) {
        try {
            openstore(url, 1);
            ADD_FAILURE() << url << " opened";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace times
