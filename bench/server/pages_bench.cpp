// The World Best Times page and JSON with 100,000 stored times: the store's
// query and the rendering together, as a request pays for them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "pgcluster.h"
#include "server/pages.h"
#include "server/store.h"

namespace {

constexpr int kRows = 100000;

// Row i: level i % 3, (i * 31) % 1000 seconds, a name of 7 to 11 bytes, dates a
// minute apart.
std::string playername(int i) {
    return "player" + std::to_string(i * 7919 % kRows);
}
// Level 1, 500 seconds: about 16,700 faster times above it.
const int kMarkedRow = 2500;

void fillsqlite(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO times (level, name, seconds, set_at) VALUES (?, ?, ?, ?)", -1,
                       &insert, nullptr);
    for (int i = 0; i < kRows; i++) {
        std::string name = playername(i);
        sqlite3_bind_int(insert, 1, i % 3);
        sqlite3_bind_blob(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, (i * 31) % 1000);
        sqlite3_bind_int64(insert, 4, 1700000000LL + 60LL * i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Fixture {
    std::string directory;
    std::unique_ptr<timestest::PgCluster> cluster;
    std::unique_ptr<times::Store> sqlite, postgresql;

    Fixture() {
        char pattern[] = "/tmp/pixelsifter-bench-XXXXXX";
        directory = mkdtemp(pattern);
        std::string path = directory + "/times.db";
        times::openstore("sqlite:" + path, 1);  // creates the schema
        fillsqlite(path);
        sqlite = times::openstore("sqlite:" + path, 2);

        cluster = std::make_unique<timestest::PgCluster>();
        if (cluster->available()) {
            std::string url = cluster->newdatabase("bench");
            times::openstore(url, 1);
            cluster->sql("bench",
                         "INSERT INTO times SELECT i % 3, convert_to('player' || (i * 7919 % " +
                             std::to_string(kRows) + "), 'UTF8'), (i * 31) % 1000, 1700000000 + 60 * i"
                             " FROM generate_series(0, " + std::to_string(kRows - 1) + ") AS i");
            // As autovacuum leaves a live database: the counts' rows, updated
            // by every insert above, without their dead versions.
            cluster->sql("bench", "VACUUM ANALYZE");
            postgresql = times::openstore(url, 2);
        }
    }
    ~Fixture() {
        sqlite.reset();
        postgresql.reset();
        cluster.reset();
        std::system(("rm -rf " + directory).c_str());
    }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

times::Store* store(const benchmark::State& state) {
    return state.range(0) == 0 ? fixture().sqlite.get() : fixture().postgresql.get();
}

void Page(benchmark::State& state) {
    times::Store* chosen = store(state);
    if (!chosen) return state.SkipWithError("no PostgreSQL server");
    size_t bytes = 0;
    for (auto _ : state) {
        std::string page = times::tablepage(*chosen, {});
        bytes = page.size();
        benchmark::DoNotOptimize(page);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// One level's page (/?level=1), the plain page the marked one is measured against.
void LevelPage(benchmark::State& state) {
    times::Store* chosen = store(state);
    if (!chosen) return state.SkipWithError("no PostgreSQL server");
    times::PageRequest request;
    request.level = 1;
    for (auto _ : state) benchmark::DoNotOptimize(times::tablepage(*chosen, request));
}

// The page an upload redirects to: the same level, the uploader's row marked far
// below the top, with the notice of what the upload did.
void MarkedPage(benchmark::State& state) {
    times::Store* chosen = store(state);
    if (!chosen) return state.SkipWithError("no PostgreSQL server");
    times::PageRequest request;
    request.level = 1;
    request.mark = playername(kMarkedRow);
    request.outcome = times::Outcome::added;
    std::optional<times::Entry> marked = chosen->find(1, *request.mark);
    if (!marked || marked->rank <= times::kPageRows) return state.SkipWithError("the marked row is not below the top");
    for (auto _ : state) benchmark::DoNotOptimize(times::tablepage(*chosen, request));
    state.counters["rank"] = marked->rank;
}

void Json(benchmark::State& state) {
    times::Store* chosen = store(state);
    if (!chosen) return state.SkipWithError("no PostgreSQL server");
    int limit = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(times::timesjson(chosen->top(2, limit)));
}

// Argument 0: 0 SQLite, 1 PostgreSQL.
BENCHMARK(Page)->ArgNames({"postgresql"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelPage)->ArgNames({"postgresql"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkedPage)->ArgNames({"postgresql"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Json)->ArgNames({"postgresql", "limit"})->ArgsProduct({{0, 1}, {100, 1000}})->Unit(benchmark::kMillisecond);

}  // namespace
