/*
 * Implements Store on SQLite with one writing connection and a pool of reading ones, each with its
 * statements prepared once. Every change (record, remove, ban, unban) is queued as a Pending for a
 * writer thread. That thread commits waiting changes in batches of up to kLargestBatch per
 * transaction, and the caller blocks on a future until its batch commits or fails. Reads borrow an
 * idle Reader for the length of one call. The Writer opens first and sets up the schema, then the
 * readers open, and the thread starts last.
 */
#include "server/sqlitestore.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "server/schema.h"

namespace times {

namespace {

// Changes beyond 512 stay queued for the next transaction.
constexpr size_t kLargestBatch = 512;

class Statement {
public:
    // Marked persistent because each statement is kept and reused for the connection's lifetime.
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
        // The reset and clear let a statement that was left mid-rows, or still holds old values,
        // start afresh. SQLite numbers parameters from 1.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        // Unused when bind() is called with no values, as for the bans query.
        [[maybe_unused]] int index = 1;
        (bindone(index++, values), ...);
        return *this;
    }
    // The statement is reset before an error is thrown, so it can be bound again later.
    bool step() {  // true while there is a row
        int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement_);
        throw StoreError("SQLite: " + message);
    }
    // Steps through every row, discarding them, then resets.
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
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call. Names
    // are bound as blobs, matching their BLOB column.
    void bindone(int index, const std::string& value) {
        sqlite3_bind_blob(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// SQLite's own message is freed with sqlite3_free once it has been copied.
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

// Every problem at opening names the file: the operator reads it at start-up.
Connection::Connection(const std::string& path, bool sync) {
    // NOMUTEX leaves locking to this code: the writer's connection is used on one thread at a
    // time, and a reader's only while it is borrowed.
    int result = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
    // A constructor that throws runs no destructor, so the catch below closes the handle, which
    // sqlite3_open_v2 can leave open even on failure.
    try {
        if (result != SQLITE_OK) {
            throw StoreError("cannot open the SQLite database " + path + ": " +
                             (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result)));
        }
        // SQLite quietly opens a file it may not write for reading only; every
        // upload would then fail.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            throw StoreError("the SQLite database " + path + " cannot be written (no write permission)");
        }
        // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        try {
            Statement mode(db_, "PRAGMA journal_mode=WAL");
            if (!mode.step() || mode.bytes(0) != "wal") {
                throw StoreError("SQLite: the database cannot use WAL mode");
            }
            mode.done();
            // WAL with FULL syncs at every commit: an acknowledged upload survives
            // a crash of the machine, not only of the server. NORMAL writes the
            // commit to the log and syncs at checkpoints.
            execute(db_, sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        } catch (const StoreError& error) {
            // sizeof counts the terminating null, hence the - 1: the 8-character "SQLite: " prefix
            // is cut before the file's name is added.
            throw StoreError("cannot use the SQLite database " + path + ": " +
                             std::string(error.what()).substr(sizeof "SQLite: " - 1));
        }
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

// Made or brought up to date in one transaction, which also proves at start
// that the file can be written.
void createschema(sqlite3* db, const std::string& path) {
    // IMMEDIATE takes the write lock at once, so a file that cannot be written fails here, at
    // start-up.
    try {
        execute(db, "BEGIN IMMEDIATE");
    } catch (const StoreError& error) {
        throw StoreError("cannot write the SQLite database " + path + ": " +
                         std::string(error.what()).substr(sizeof "SQLite: " - 1));
    }
    try {
        // Made inside the transaction, before upgradeschema's last statements write to it.
        execute(db, "CREATE TABLE IF NOT EXISTS pixelsifter_schema (version INTEGER NOT NULL)");
        Statement version(db, "SELECT coalesce(max(version), 0) FROM pixelsifter_schema");
        version.step();
        long long found = version.integer(0);
        version.done();
        // A database from a newer server is refused rather than run with an older schema.
        if (found > kSchemaVersion) {
            throw StoreError("the database " + path + " has schema version " + std::to_string(found) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        for (const std::string& statement : upgradeschema(Dialect::sqlite, static_cast<int>(found))) {
            execute(db, statement.c_str());
        }
        // Writes a page even when there was nothing to upgrade.
        execute(db, "UPDATE pixelsifter_schema SET version = version");
        execute(db, "COMMIT");
    } catch (const StoreError& error) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        std::string message = error.what();
        // Only messages that came from SQLite are reworded; the newer-version message passes
        // through unchanged.
        if (message.rfind("SQLite: ", 0) == 0) {
            message = "cannot set up the SQLite database " + path + ": " + message.substr(8);
        }
        throw StoreError(message);
    }
}

// Each reader opens its own connection without FULL sync. The connection is declared before the
// statements, so it is destroyed after them.
struct Reader {
    explicit Reader(const std::string& path)
        : connection(path, false),
          top(connection.get(), kTopSql),
          find(connection.get(), kFindSql),
          count(connection.get(), kCountSql),
          bans(connection.get(), kBansSql) {}
    Connection connection;
    Statement top, find, count, bans;
};

struct Writer {
    // The comma expression runs createschema and then stores kSchemaVersion, so the tables exist
    // before the statements below are prepared against them.
    Writer(const std::string& path, bool sync)
        : connection(path, sync),
          schema((createschema(connection.get(), path), kSchemaVersion)),
          best(connection.get(), "SELECT seconds FROM times WHERE level = ?1 AND name = ?2"),
          insert(connection.get(),
                 "INSERT INTO times (level, name, seconds, set_at) VALUES (?1, ?2, ?3, ?4)"),
          update(connection.get(),
                 "UPDATE times SET seconds = ?3, set_at = ?4 WHERE level = ?1 AND name = ?2"),
          isbanned(connection.get(), kIsBannedSql),
          remove(connection.get(), kRemoveSql),
          ban(connection.get(), kBanSql),
          unban(connection.get(), kUnbanSql) {}
    Connection connection;
    int schema;  // created before the statements that name its tables
    Statement best, insert, update, isbanned, remove, ban, unban;

    // Runs inside the writer's transaction, so the ban check, the lookup and the write see one
    // state. With 50 s stored, 45 s updates the row (improved, best 45), 50 s gives same, and 60 s
    // gives slower with best 50. A banned name returns best 0.
    Recorded apply(const Upload& upload, long long now) {
        if (rowafter(isbanned.bind(upload.name))) return {Outcome::banned, 0};
        best.bind(upload.level, upload.name);
        if (!best.step()) {
            best.done();
            insert.bind(upload.level, upload.name, upload.seconds, now).run();
            return {Outcome::added, upload.seconds};
        }
        int previous = static_cast<int>(best.integer(0));
        // The lookup is reset before the insert or update runs on the same connection.
        best.done();
        if (upload.seconds < previous) {
            update.bind(upload.level, upload.name, upload.seconds, now).run();
            return {Outcome::improved, upload.seconds};
        }
        return {upload.seconds == previous ? Outcome::same : Outcome::slower, previous};
    }

    // Runs a bound statement to its end: whether it gave a row.
    static bool rowafter(Statement& statement) {
        bool row = statement.step();
        statement.run();
        return row;
    }
};

class SqliteStore : public Store {
public:
    // Zero or negative readers still gives one. writer_ is declared before readers_, so the schema
    // exists before any reader prepares statements that name its tables.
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
        Recorded recorded{};
        // write() blocks until the batch is done, so `recorded` is still in scope when the lambda
        // fills it.
        write([&](Writer& writer) { recorded = writer.apply(upload, now); });
        return recorded;
    }

    // Ranks are worked out from the rows' order by rankfromtop, not read from the database.
    std::vector<Entry> top(int level, int limit) override {
        Borrowed reader(*this);
        std::vector<Entry> entries;
        reader->top.bind(level, limit);
        while (reader->top.step()) {
            Entry entry;
            entry.name = reader->top.bytes(0);
            entry.seconds = static_cast<int>(reader->top.integer(1));
            entry.date = reader->top.integer(2);
            entries.push_back(std::move(entry));
        }
        reader->top.done();
        rankfromtop(entries);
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
        // The query counts the faster times; the rank is that count plus 1.
        entry.rank = static_cast<int>(reader->find.integer(2)) + 1;
        reader->find.done();
        return entry;
    }

    int count(int level) override {
        Borrowed reader(*this);
        reader->count.bind(level);
        // Because of coalesce, the query gives one row even for a level with no entries.
        reader->count.step();
        int entries = static_cast<int>(reader->count.integer(0));
        reader->count.done();
        return entries;
    }

    bool remove(int level, const std::string& name) override {
        bool removed = false;
        write([&](Writer& writer) { removed = Writer::rowafter(writer.remove.bind(level, name)); });
        return removed;
    }

    bool ban(const std::string& name, long long now) override {
        bool banned = false;
        write([&](Writer& writer) { banned = Writer::rowafter(writer.ban.bind(name, now)); });
        return banned;
    }

    bool unban(const std::string& name) override {
        bool lifted = false;
        write([&](Writer& writer) { lifted = Writer::rowafter(writer.unban.bind(name)); });
        return lifted;
    }

    std::vector<Ban> bans() override {
        Borrowed reader(*this);
        std::vector<Ban> found;
        reader->bans.bind();
        while (reader->bans.step()) found.push_back({reader->bans.bytes(0), reader->bans.integer(1)});
        reader->bans.done();
        return found;
    }

private:
    // A change for the writer thread to make within its next transaction.
    struct Pending {
        // Lives on the caller's stack; the queued pointer stays valid because the caller waits on
        // `done`.
        std::function<void(Writer&)> work;
        std::promise<void> done;
    };

    // Hands the work to the writer thread; returns once it is committed.
    void write(std::function<void(Writer&)> work) {
        Pending pending{std::move(work), {}};
        std::future<void> done = pending.done.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Work handed in after the destructor has begun is refused, not queued for a loop that
            // may already have returned.
            if (stopping_) throw StoreError("the store is closing");
            pending_.push_back(&pending);
        }
        wake_.notify_all();
        // get() rethrows the exception commit() set, so a failed batch reaches every caller in it.
        done.get();
    }

    // Blocks while every reader is borrowed and gives the reader back in its destructor, even when
    // a read throws.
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
                // Reached empty only when stopping, so every queued change is committed before the
                // thread ends.
                if (pending_.empty()) return;
                while (!pending_.empty() && batch.size() < kLargestBatch) {
                    batch.push_back(pending_.front());
                    pending_.pop_front();
                }
            }
            commit(batch);
        }
    }

    // The batch stands or falls whole: one failing change rolls back all of them, and every waiter
    // gets the same exception.
    void commit(const std::vector<Pending*>& batch) {
        try {
            execute(writer_.connection.get(), "BEGIN IMMEDIATE");
            for (Pending* pending : batch) pending->work(writer_);
            execute(writer_.connection.get(), "COMMIT");
        } catch (...) {
            sqlite3_exec(writer_.connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            for (Pending* pending : batch) pending->done.set_exception(std::current_exception());
            return;
        }
        for (Pending* pending : batch) pending->done.set_value();
    }

    // writer_ comes first so the schema exists before the readers open; thread_ comes last so it
    // starts after everything it uses.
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

// Opening errors reach the caller as StoreError from the constructors, with the file's name in
// them.
std::unique_ptr<Store> opensqlitestore(const std::string& path, int readers, bool sync) {
    return std::make_unique<SqliteStore>(path, readers, sync);
}

}  // namespace times
