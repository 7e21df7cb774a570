// The two stores behave alike: each name's best per level, ranks with shared
// places, the mark of a name below the top, the operator's removals and bans,
// the checks of the one schema, the upgrade of a database of version 1, and
// what a reopened database holds. The PostgreSQL cases run against a real
// server started for the suite.
#include "server/store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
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

    // One statement run beside the store, as an operator's tool would: its
    // output, or text starting "failed" when the database refused it.
    std::string sql(const std::string& statement) {
        if (GetParam() == Kind::postgresql) {
            std::string output = cluster->sql(database, statement);
            return output.rfind("psql failed", 0) == 0 ? "failed: " + output : output;
        }
        std::string file = directory + "/statement.sql";
        std::ofstream(file) << statement << ";\n";
        std::string command = "sqlite3 -bail " + directory + "/times.db < " + file + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[256];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        int status = pclose(pipe);
        return status == 0 ? output : "failed: " + output;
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
    std::string newer = std::to_string(kSchemaVersion + 1);
    ASSERT_EQ(sql("UPDATE pixelsifter_schema SET version = " + newer), "");
    try {
        openstore(url, 1);
        FAIL() << "a database of schema " << newer << " was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("schema version " + newer), std::string::npos) << error.what();
    }
}

// The ranks come from counts the database keeps beside the times: after random
// uploads, improvements and removals, every name's rank from find() is its
// place in the whole table, and count() the table's length.
TEST_P(StoreTest, RanksAndCountsFollowEveryChange) {
    std::mt19937 random(17);
    std::map<std::pair<int, std::string>, int> best;
    for (int i = 0; i < 600; i++) {
        int level = static_cast<int>(random() % 2);
        std::string name = "n" + std::to_string(random() % 150);
        // Times across the whole range, crowded at the 32-second edges.
        int seconds = static_cast<int>(random() % 2 ? random() % 1000 : 31 + 32 * (random() % 31) + random() % 2);
        record(name, level, seconds, i);
        auto key = std::make_pair(level, name);
        if (!best.count(key) || seconds < best[key]) best[key] = seconds;
        if (i % 50 == 49) {  // now and then the operator takes one out
            auto victim = std::next(best.begin(), static_cast<long>(random() % best.size()));
            EXPECT_TRUE(store->remove(victim->first.first, victim->first.second));
            EXPECT_FALSE(store->remove(victim->first.first, victim->first.second));
            best.erase(victim);
        }
    }
    for (int level = 0; level < kLevels; level++) {
        std::vector<Entry> all = store->top(level, 1000);
        int expected = 0;
        for (const auto& [key, seconds] : best) expected += key.first == level;
        ASSERT_EQ(static_cast<int>(all.size()), expected) << "level " << level;
        EXPECT_EQ(store->count(level), expected) << "level " << level;
        for (const Entry& entry : all) {
            EXPECT_EQ(entry.seconds, best.at(std::make_pair(level, entry.name))) << entry.name;
            std::optional<Entry> found = store->find(level, entry.name);
            ASSERT_TRUE(found) << entry.name;
            EXPECT_EQ(found->rank, entry.rank) << entry.name << " at " << entry.seconds << " s";
        }
    }
}

TEST_P(StoreTest, BannedNameStoresNothingUntilUnbanned) {
    record("troll", 0, 50, 1000);
    EXPECT_TRUE(store->ban("troll", 2000));
    EXPECT_FALSE(store->ban("troll", 2001));  // already banned
    Recorded refused = record("troll", 1, 10, 3000);
    EXPECT_EQ(refused.outcome, Outcome::banned);
    EXPECT_FALSE(store->find(1, "troll"));
    EXPECT_EQ(record("troll", 0, 5, 3001).outcome, Outcome::banned);
    EXPECT_EQ(store->find(0, "troll")->seconds, 50);  // the ban takes nothing out by itself
    EXPECT_EQ(record("Troll", 1, 10, 3002).outcome, Outcome::added);  // names are bytes
    std::vector<Ban> bans = store->bans();
    ASSERT_EQ(bans.size(), 1u);
    EXPECT_EQ(bans[0].name, "troll");
    EXPECT_EQ(bans[0].date, 2000);

    EXPECT_TRUE(store->unban("troll"));
    EXPECT_FALSE(store->unban("troll"));
    EXPECT_EQ(record("troll", 1, 10, 4000).outcome, Outcome::added);
    EXPECT_TRUE(store->bans().empty());
}

// One definition of the tables: both stores refuse what the game could never
// send, even when it is written beside the server.
TEST_P(StoreTest, BothStoresCheckWhatIsWrittenBesideThem) {
    record("kept", 0, 10, 1000);
    store.reset();
    bool sqlite = GetParam() == Kind::sqlite;
    std::string longname = sqlite ? "x'" + std::string(60, 'a') + "'" : "'\\x" + std::string(60, 'a') + "'";
    std::string emptyname = sqlite ? "x''" : "''::bytea";
    std::string a = sqlite ? "x'41'" : "'A'::bytea";
    const std::pair<const char*, std::string> refused[] = {
        {"30 bytes of name", "INSERT INTO times VALUES (0, " + longname + ", 10, 1)"},
        {"an empty name", "INSERT INTO times VALUES (0, " + emptyname + ", 10, 1)"},
        {"level 3", "INSERT INTO times VALUES (3, " + a + ", 10, 1)"},
        {"1000 seconds", "INSERT INTO times VALUES (0, " + a + ", 1000, 1)"},
        {"a banned name of 30 bytes", "INSERT INTO banned_names VALUES (" + longname + ", 1)"},
    };
    for (const auto& [what, statement] : refused) {
        EXPECT_EQ(sql(statement).rfind("failed", 0), 0u) << what << " was stored";
    }
    // Written beside the server, a time still counts in the ranks.
    ASSERT_EQ(sql("INSERT INTO times VALUES (0, " + a + ", 5, 1)"), "");
    store = openstore(url, 2);
    EXPECT_EQ(store->find(0, "kept")->rank, 2);
    EXPECT_EQ(store->count(0), 2);
}

// A database made by the first version of the server (no counts, no bans, and
// in SQLite no check of the name's length) is brought up to date at opening,
// with every time kept and ranked.
TEST_P(StoreTest, VersionOneDatabaseIsUpgraded) {
    store.reset();
    bool sqlite = GetParam() == Kind::sqlite;
    if (sqlite) {
        std::remove((directory + "/times.db").c_str());
        ASSERT_EQ(sql("CREATE TABLE pixelsifter_schema (version INTEGER NOT NULL);"
                      "CREATE TABLE times (level INTEGER NOT NULL CHECK (level BETWEEN 0 AND 2),"
                      " name BLOB NOT NULL, seconds INTEGER NOT NULL CHECK (seconds BETWEEN 0 AND 999),"
                      " set_at INTEGER NOT NULL, PRIMARY KEY (level, name));"
                      "CREATE INDEX times_by_rank ON times (level, seconds, set_at, name);"
                      "INSERT INTO pixelsifter_schema VALUES (1);"
                      "INSERT INTO times VALUES (0, x'61', 30, 1), (0, x'62', 20, 2), (0, x'63', 30, 3), (2, x'61', 900, 4)"),
                  "");
    } else {
        database = "store" + std::to_string(++databases);
        url = cluster->newdatabase(database);
        ASSERT_EQ(sql("CREATE TABLE pixelsifter_schema (version integer NOT NULL);"
                      "CREATE TABLE times (level integer NOT NULL CHECK (level BETWEEN 0 AND 2),"
                      " name bytea NOT NULL CHECK (length(name) BETWEEN 1 AND 29),"
                      " seconds integer NOT NULL CHECK (seconds BETWEEN 0 AND 999),"
                      " set_at bigint NOT NULL, PRIMARY KEY (level, name));"
                      "CREATE INDEX times_by_rank ON times (level, seconds, set_at, name);"
                      "INSERT INTO pixelsifter_schema VALUES (1);"
                      "INSERT INTO times VALUES (0, 'a', 30, 1), (0, 'b', 20, 2), (0, 'c', 30, 3), (2, 'a', 900, 4)"),
                  "");
    }
    store = openstore(url, 2);
    EXPECT_EQ(store->count(0), 3);
    EXPECT_EQ(store->find(0, "c")->rank, 2);
    EXPECT_EQ(store->find(2, "a")->date, 4);
    EXPECT_EQ(record("b", 0, 40, 5).outcome, Outcome::slower);
    EXPECT_EQ(record("d", 0, 10, 6).outcome, Outcome::added);
    EXPECT_EQ(store->find(0, "c")->rank, 3);
    EXPECT_TRUE(store->ban("d", 7));
    EXPECT_EQ(sql("SELECT version FROM pixelsifter_schema"), std::to_string(kSchemaVersion) + "\n");
    std::string longname = sqlite ? "x'" + std::string(60, 'a') + "'" : "'\\x" + std::string(60, 'a') + "'";
    EXPECT_EQ(sql("INSERT INTO times VALUES (1, " + longname + ", 10, 1)").rfind("failed", 0), 0u);
}

const char* kindname(Kind kind) { return kind == Kind::sqlite ? "SQLite" : "PostgreSQL"; }
void PrintTo(Kind kind, std::ostream* os) { *os << kindname(kind); }

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Kind::sqlite, Kind::postgresql),
                         [](const auto& tested) { return std::string(kindname(tested.param)); });

// Each refusal is one line that says what is wrong and names the file or the
// address (never its password).
TEST(OpenStore, BadUrlsSayWhatIsWrong) {
    char pattern[] = "/tmp/pixelsifter-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string directory = pattern;
    std::ofstream(directory + "/notes.txt") << "shopping list: eggs, milk, a faster Expert time\n"
                                               "and a second line of it, long enough to fill a page\n";
    const struct {
        std::string url;
        std::string problem;  // in the message
        std::string absent;   // never in the message
    } cases[] = {
        {"mysql://x", "unknown database", "\n"},
        {"sqlite:", "needs a file name", "\n"},
        {"sqlite:/nonexistent-directory/times.db", "cannot open the SQLite database /nonexistent-directory/times.db", "\n"},
        {"sqlite:" + directory + "/notes.txt", directory + "/notes.txt: file is not a database", "\n"},
        {"sqlite:" + directory, "the SQLite database " + directory, "\n"},
        {"postgresql://nobody:secret@/none?host=/nonexistent&port=1",
         "cannot connect to the database postgresql://nobody:***@/none", "secret"},
        {"postgresql:///none?host=/nonexistent&port=1&password=secret", "password=***", "secret"},
    };
    for (const auto& c : cases) {
        try {
            openstore(c.url, 1);
            ADD_FAILURE() << c.url << " opened";
        } catch (const StoreError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            EXPECT_EQ(message.find(c.absent), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    std::system(("rm -rf " + directory).c_str());
}

}  // namespace
}  // namespace times
