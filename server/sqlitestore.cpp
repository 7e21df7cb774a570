#include "server/sqlitestore.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace times {

namespace {

constexpr size_t kLargestBatch = 512;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK) {
            throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values in order, starting afresh.
    template <typename... Values>
    Statement& bind(const Values&... values) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        int index = 1;
        (bindone(index++, values), ...);
        return *this;
    }
    bool step() {  // true while there is a row
        int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement_);
        throw StoreError("SQLite: " + message);
    }
    void run() {
        while (step()) {
        }
        sqlite3_reset(statement_);
    }
    long long integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string bytes(int column) const {
        const void* data = sqlite3_column_blob(statement_, column);
        return std::string(static_cast<const char*>(data), sqlite3_column_bytes(statement_, column));
    }
    void done() { sqlite3_reset(statement_); }

private:
    void bindone(int index, long long value) { sqlite3_bind_int64(statement_, index, value); }
    void bindone(int index, int value) { sqlite3_bind_int64(statement_, index, value); }
    void bindone(int index, const std::string& value) {
        sqlite3_bind_blob(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError("SQLite: " + message);
    }
}

// Owns one open database; closed last, after its statements.
class Connection {
public:
    Connection(const std::string& path, bool sync);
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

Connection::Connection(const std::string& path, bool sync) {
    int result = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
    try {
        if (result != SQLITE_OK) {
            throw StoreError("cannot open the SQLite database " + path + ": " +
                             (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result)));
        }
        sqlite3_busy_timeout(db_, 5000);
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode.step() || mode.bytes(0) != "wal") {
            throw StoreError("the SQLite database " + path + " cannot use WAL mode");
        }
        mode.done();
        // WAL with FULL syncs at every commit: an acknowledged upload survives
        // a crash of the machine, not only of the server. NORMAL writes the
        // commit to the log and syncs at checkpoints.
        execute(db_, sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

// Version 1: per level, each name's best time and when it was set. Returns the
// version the database has now.
int createschema(sqlite3* db) {
    execute(db, "BEGIN IMMEDIATE");
    try {
        execute(db, "CREATE TABLE IF NOT EXISTS pixelsifter_schema (version INTEGER NOT NULL)");
        Statement version(db, "SELECT coalesce(max(version), 0) FROM pixelsifter_schema");
        version.step();
        long long found = version.integer(0);
        version.done();
        if (found > kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(found) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        if (found < 1) {
            execute(db,
                    "CREATE TABLE times ("
                    " level INTEGER NOT NULL CHECK (level BETWEEN 0 AND 2),"
                    " name BLOB NOT NULL,"
                    " seconds INTEGER NOT NULL CHECK (seconds BETWEEN 0 AND 999),"
                    " set_at INTEGER NOT NULL,"
                    " PRIMARY KEY (level, name))");
            execute(db, "CREATE INDEX times_by_rank ON times (level, seconds, set_at, name)");
            execute(db, "INSERT INTO pixelsifter_schema (version) VALUES (1)");
        }
        execute(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return kSchemaVersion;
}

struct Reader {
    explicit Reader(const std::string& path)
        : connection(path, false),
          top(connection.get(),
              "SELECT name, seconds, set_at FROM times WHERE level = ?1"
              " ORDER BY seconds, set_at, name LIMIT ?2"),
          find(connection.get(), "SELECT seconds, set_at FROM times WHERE level = ?1 AND name = ?2"),
          faster(connection.get(), "SELECT count(*) FROM times WHERE level = ?1 AND seconds < ?2") {}
    Connection connection;
    Statement top, find, faster;
};

struct Writer {
    Writer(const std::string& path, bool sync)
        : connection(path, sync),
          schema(createschema(connection.get())),
          best(connection.get(), "SELECT seconds FROM times WHERE level = ?1 AND name = ?2"),
          insert(connection.get(),
                 "INSERT INTO times (level, name, seconds, set_at) VALUES (?1, ?2, ?3, ?4)"),
          update(connection.get(),
                 "UPDATE times SET seconds = ?3, set_at = ?4 WHERE level = ?1 AND name = ?2") {}
    Connection connection;
    int schema;  // created before the statements that name its tables
    Statement best, insert, update;

    Recorded apply(const Upload& upload, long long now) {
        best.bind(upload.level, upload.name);
        if (!best.step()) {
            best.done();
            insert.bind(upload.level, upload.name, upload.seconds, now).run();
            return {Outcome::added, upload.seconds};
        }
        int previous = static_cast<int>(best.integer(0));
        best.done();
        if (upload.seconds < previous) {
            update.bind(upload.level, upload.name, upload.seconds, now).run();
            return {Outcome::improved, upload.seconds};
        }
        return {upload.seconds == previous ? Outcome::same : Outcome::slower, previous};
    }
};

class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, int readers, bool sync) : writer_(path, sync) {
        for (int i = 0; i < std::max(readers, 1); i++) {
            readers_.push_back(std::make_unique<Reader>(path));
            idle_.push_back(readers_.back().get());
        }
        thread_ = std::thread([this] { writeloop(); });
    }

    // Every upload already handed in is committed and answered first.
    ~SqliteStore() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    Recorded record(const Upload& upload, long long now) override {
        Pending pending{upload, now, {}};
        std::future<Recorded> done = pending.done.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) throw StoreError("the store is closing");
            pending_.push_back(&pending);
        }
        wake_.notify_all();
        return done.get();
    }

    std::vector<Entry> top(int level, int limit) override {
        Borrowed reader(*this);
        std::vector<Entry> entries;
        reader->top.bind(level, limit);
        while (reader->top.step()) {
            Entry entry;
            entry.name = reader->top.bytes(0);
            entry.seconds = static_cast<int>(reader->top.integer(1));
            entry.date = reader->top.integer(2);
            // Equal times share a rank; the next one counts every entry above it.
            bool tie = !entries.empty() && entries.back().seconds == entry.seconds;
            entry.rank = tie ? entries.back().rank : static_cast<int>(entries.size()) + 1;
            entries.push_back(std::move(entry));
        }
        reader->top.done();
        return entries;
    }

    std::optional<Entry> find(int level, const std::string& name) override {
        Borrowed reader(*this);
        reader->find.bind(level, name);
        if (!reader->find.step()) {
            reader->find.done();
            return std::nullopt;
        }
        Entry entry;
        entry.name = name;
        entry.seconds = static_cast<int>(reader->find.integer(0));
        entry.date = reader->find.integer(1);
        reader->find.done();
        reader->faster.bind(level, entry.seconds);
        reader->faster.step();
        entry.rank = static_cast<int>(reader->faster.integer(0)) + 1;
        reader->faster.done();
        return entry;
    }

private:
    struct Pending {
        Upload upload;
        long long now;
        std::promise<Recorded> done;
    };

    class Borrowed {
    public:
        explicit Borrowed(SqliteStore& store) : store_(store) {
            std::unique_lock<std::mutex> lock(store_.readmutex_);
            store_.readerfree_.wait(lock, [&] { return !store_.idle_.empty(); });
            reader_ = store_.idle_.back();
            store_.idle_.pop_back();
        }
        ~Borrowed() {
            {
                std::lock_guard<std::mutex> lock(store_.readmutex_);
                store_.idle_.push_back(reader_);
            }
            store_.readerfree_.notify_one();
        }
        Reader* operator->() const { return reader_; }

    private:
        SqliteStore& store_;
        Reader* reader_;
    };

    // Group commit: one transaction for every upload waiting, one sync for all.
    void writeloop() {
        for (;;) {
            std::vector<Pending*> batch;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return !pending_.empty() || stopping_; });
                if (pending_.empty()) return;
                while (!pending_.empty() && batch.size() < kLargestBatch) {
                    batch.push_back(pending_.front());
                    pending_.pop_front();
                }
            }
            commit(batch);
        }
    }

    void commit(const std::vector<Pending*>& batch) {
        std::vector<Recorded> results;
        try {
            execute(writer_.connection.get(), "BEGIN IMMEDIATE");
            for (Pending* pending : batch) {
                results.push_back(writer_.apply(pending->upload, pending->now));
            }
            execute(writer_.connection.get(), "COMMIT");
        } catch (...) {
            sqlite3_exec(writer_.connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            for (Pending* pending : batch) pending->done.set_exception(std::current_exception());
            return;
        }
        for (size_t i = 0; i < batch.size(); i++) batch[i]->done.set_value(results[i]);
    }

    Writer writer_;
    std::vector<std::unique_ptr<Reader>> readers_;

    std::mutex readmutex_;
    std::condition_variable readerfree_;
    std::vector<Reader*> idle_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending*> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<Store> opensqlitestore(const std::string& path, int readers, bool sync) {
    return std::make_unique<SqliteStore>(path, readers, sync);
}

}  // namespace times
