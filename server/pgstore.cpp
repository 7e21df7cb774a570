/*
 * Implements the shared Store on PostgreSQL through libpq, with a pool of connections that each
 * carry the same prepared statements and exchange binary parameters and results. The constructor
 * opens the first connection, then creates or upgrades the schema, checks that the session may
 * write, and prepares the statements, so a database that cannot serve uploads is refused before
 * any request. Each store call packs its values with Parameters, runs one prepared statement
 * through withconnection, and decodes the rows from a Result. withconnection borrows a pooled
 * connection; if the database dropped it, the connection is reset, prepared again and the work
 * tried once more.
 */
#include "server/pgstore.h"

#include <endian.h>
#include <libpq-fe.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <vector>

#include "server/schema.h"

namespace times {

namespace {

// Type numbers of the parameters: int4, bytea, int8.
constexpr Oid kInt4 = 23;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;

// The previous best comes from the statement's own snapshot; the insert settles
// a race with another server on the same name by the primary key. A banned name
// inserts nothing.
const char* const kRecordSql =
    "WITH banned AS (SELECT 1 FROM banned_names WHERE name = $2),"
    " previous AS (SELECT seconds FROM times WHERE level = $1 AND name = $2),"
    " written AS (INSERT INTO times (level, name, seconds, set_at)"
    "   SELECT $1, $2, $3, $4 WHERE NOT EXISTS (SELECT 1 FROM banned)"
    "   ON CONFLICT (level, name) DO UPDATE SET seconds = EXCLUDED.seconds, set_at = EXCLUDED.set_at"
    "   WHERE times.seconds > EXCLUDED.seconds RETURNING 1)"
    " SELECT (SELECT seconds FROM previous), (SELECT count(*) FROM written),"
    " (SELECT count(*) FROM banned)";

// A result, cleared when it goes out of scope.
class Result {
public:
    // Takes ownership of the PGresult; the destructor clears it on every path out of the scope,
    // including a throw.
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    // Copying is deleted so that one PGresult is never cleared twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return result_; }
    // Commands without rows report COMMAND_OK and queries report TUPLES_OK; any other status, such
    // as a fatal error, counts as failure.
    bool ok() const {
        ExecStatusType status = PQresultStatus(result_);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int rows() const { return PQntuples(result_); }
    bool null(int row, int column) const { return PQgetisnull(result_, row, column); }
    // Binary results: integers in network order, bytea as its bytes.
    long long integer(int row, int column) const {
        const char* value = PQgetvalue(result_, row, column);
        if (PQgetlength(result_, row, column) == 8) {
            uint64_t big;
            memcpy(&big, value, 8);
            return static_cast<long long>(be64toh(big));
        }
        uint32_t small;
        memcpy(&small, value, 4);
        return static_cast<int32_t>(be32toh(small));
    }
    // Uses the reported length rather than a terminator, so a name containing a zero byte comes
    // back whole.
    std::string bytes(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
    }

private:
    PGresult* result_;
};

// Parameters as the binary values the prepared statements declare.
class Parameters {
public:
    // The value is sent big-endian because every parameter is declared binary; 100 becomes the
    // bytes 00 00 00 64.
    Parameters& int4(int value) {
        uint32_t big = htobe32(static_cast<uint32_t>(value));
        return add(std::string(reinterpret_cast<const char*>(&big), 4));
    }
    Parameters& int8(long long value) {
        uint64_t big = htobe64(static_cast<uint64_t>(value));
        return add(std::string(reinterpret_cast<const char*>(&big), 8));
    }
    Parameters& bytes(const std::string& value) { return add(value); }

    int count() const { return static_cast<int>(storage_.size()); }
    // The pointers are rebuilt on each call, after all values were added, because adding strings
    // can move the vector and with it short strings' buffers.
    const char* const* values() {
        pointers_.clear();
        for (const std::string& value : storage_) pointers_.push_back(value.data());
        return pointers_.data();
    }
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    // Keeps the three vectors index-aligned: each parameter gets its length and format 1 (binary)
    // at the same position as its bytes.
    Parameters& add(std::string value) {
        lengths_.push_back(static_cast<int>(value.size()));
        formats_.push_back(1);
        storage_.push_back(std::move(value));
        return *this;
    }
    std::vector<std::string> storage_;
    std::vector<const char*> pointers_;
    std::vector<int> lengths_, formats_;
};

// libpq's message may run over several lines (a DETAIL, a HINT): one line,
// for the log and the start-up refusal.
std::string errortext(PGconn* connection) {
    // For example, "ERROR:  x\nDETAIL: y\n" becomes "PostgreSQL: ERROR:  x DETAIL: y".
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    return "PostgreSQL: " + message;
}

// For parameterless statements in text form; the connection's message becomes a StoreError.
void execute(PGconn* connection, const char* sql) {
    Result result(PQexec(connection, sql));
    if (!result.ok()) throw StoreError(errortext(connection));
}

// The number of parameters is the size of types, so an empty list prepares a statement with no
// parameters.
void prepare(PGconn* connection, const char* name, const char* sql, std::vector<Oid> types) {
    Result result(PQprepare(connection, name, sql, static_cast<int>(types.size()), types.data()));
    if (!result.ok()) throw StoreError(errortext(connection));
}

// Prepared statements belong to one session, so this runs on every newly opened or reset
// connection. The names here must match those that record, top, find, count, remove, ban, unban
// and bans pass to run.
void preparestatements(PGconn* connection) {
    prepare(connection, "record", kRecordSql, {kInt4, kBytea, kInt4, kInt8});
    prepare(connection, "top", kTopSql, {kInt4, kInt4});
    prepare(connection, "find", kFindSql, {kInt4, kBytea});
    prepare(connection, "count", kCountSql, {kInt4});
    prepare(connection, "remove", kRemoveSql, {kInt4, kBytea});
    prepare(connection, "ban", kBanSql, {kBytea, kInt8});
    prepare(connection, "unban", kUnbanSql, {kBytea});
    prepare(connection, "bans", kBansSql, {});
}

// Made or brought up to date by whichever server starts first; the others wait
// on the advisory lock and find it done.
void createschema(PGconn* connection) {
    // Everything runs in one transaction: the transaction-level advisory lock is held until COMMIT
    // or ROLLBACK, and a failed upgrade statement undoes the whole upgrade.
    execute(connection, "BEGIN");
    try {
        execute(connection, "SELECT pg_advisory_xact_lock(7291001)");
        execute(connection, "CREATE TABLE IF NOT EXISTS pixelsifter_schema (version integer NOT NULL)");
        // coalesce makes an empty version table read as 0. The result is requested in binary so
        // that integer() can decode it.
        Result version(PQexecParams(connection,
                                    "SELECT coalesce(max(version), 0) FROM pixelsifter_schema", 0,
                                    nullptr, nullptr, nullptr, nullptr, 1));
        if (!version.ok()) throw StoreError(errortext(connection));
        long long found = version.integer(0, 0);
        // A schema newer than this server knows is refused rather than used.
        if (found > kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(found) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        for (const std::string& statement : upgradeschema(Dialect::postgresql, static_cast<int>(found))) {
            execute(connection, statement.c_str());
        }
        execute(connection, "COMMIT");
    } catch (...) {
        // The ROLLBACK's own result is cleared unread, so the exception rethrown is the one that
        // stopped the upgrade.
        PQclear(PQexec(connection, "ROLLBACK"));
        throw;
    }
}

// A standby, a read-only session or a role without the right to change the
// tables would fail every upload: refused at start instead.
void checkwritable(PGconn* connection) {
    // PQexec returns text results, so the single boolean arrives as "t" or "f".
    Result result(PQexec(connection,
                         "SELECT current_setting('transaction_read_only') = 'off'"
                         " AND has_table_privilege('times', 'INSERT, UPDATE, DELETE')"
                         " AND has_table_privilege('time_counts', 'INSERT, UPDATE')"
                         " AND has_table_privilege('time_buckets', 'INSERT, UPDATE')"
                         " AND has_table_privilege('banned_names', 'SELECT, INSERT, DELETE')"));
    if (!result.ok()) throw StoreError(errortext(connection));
    if (std::string(PQgetvalue(result.get(), 0, 0)) != "t") {
        throw StoreError("PostgreSQL: the database is read-only for this user");
    }
}

void ignorenotice(void*, const char*) {}

// PQconnectdb returns a connection object even when it fails, so it is finished before throwing.
// The message is copied first, because it lives inside that object.
PGconn* connect(const std::string& url) {
    PGconn* connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string message = errortext(connection);
        PQfinish(connection);
        throw StoreError("cannot connect to the database " + withoutpassword(url) + ": " + message);
    }
    // "relation already exists, skipping" and the like are not for the log.
    PQsetNoticeProcessor(connection, ignorenotice, nullptr);
    return connection;
}

class PgStore : public Store {
public:
    // A connections value of 0 or below still allows one connection.
    PgStore(const std::string& url, int connections)
        : url_(url), largest_(std::max(connections, 1)) {
        PGconn* first = connect(url_);
        try {
            createschema(first);
            checkwritable(first);
            preparestatements(first);
        } catch (const StoreError& error) {
            PQfinish(first);
            throw StoreError("cannot use the database " + withoutpassword(url_) + ": " + error.what());
        } catch (...) {
            PQfinish(first);
            throw;
        }
        // The first connection becomes the first idle one, and opened_ counts it.
        idle_.push_back(first);
        opened_ = 1;
    }

    ~PgStore() override {
        for (PGconn* connection : idle_) PQfinish(connection);
    }

    // The parameters follow $1 to $4 of the record statement: level, name, seconds, now. Result
    // columns: 0 is the earlier time (null if there was none), 1 is the rows written (0 or 1), 2
    // is whether the name is banned. With a stored 120: an upload of 100 writes and gives improved
    // 100; 130 writes nothing and gives slower 120; 120 gives same. If no earlier row was seen but
    // nothing was written because another server's insert came first, previous falls back to the
    // upload's time and the outcome is same.
    Recorded record(const Upload& upload, long long now) override {
        Parameters parameters;
        parameters.int4(upload.level).bytes(upload.name).int4(upload.seconds).int8(now);
        return withconnection([&](PGconn* connection) {
            Result result(run(connection, "record", parameters));
            if (result.integer(0, 2) > 0) return Recorded{Outcome::banned, 0};
            bool fresh = result.null(0, 0);
            int previous = fresh ? upload.seconds : static_cast<int>(result.integer(0, 0));
            if (result.integer(0, 1) == 1) {
                return Recorded{fresh ? Outcome::added : Outcome::improved, upload.seconds};
            }
            return Recorded{previous == upload.seconds ? Outcome::same : Outcome::slower, previous};
        });
    }

    // Columns are name, seconds and date; ranks are filled in by rankfromtop only after all rows
    // have been read.
    std::vector<Entry> top(int level, int limit) override {
        Parameters parameters;
        parameters.int4(level).int4(limit);
        return withconnection([&](PGconn* connection) {
            Result result(run(connection, "top", parameters));
            std::vector<Entry> entries;
            for (int row = 0; row < result.rows(); row++) {
                Entry entry;
                entry.name = result.bytes(row, 0);
                entry.seconds = static_cast<int>(result.integer(row, 1));
                entry.date = result.integer(row, 2);
                entries.push_back(std::move(entry));
            }
            rankfromtop(entries);
            return entries;
        });
    }

    // The name is taken from the argument, not read back. Rank is column 2 plus one, so a value of
    // 0 gives rank 1. No row means the name has no time on that level.
    std::optional<Entry> find(int level, const std::string& name) override {
        Parameters parameters;
        parameters.int4(level).bytes(name);
        return withconnection([&](PGconn* connection) -> std::optional<Entry> {
            Result result(run(connection, "find", parameters));
            if (result.rows() == 0) return std::nullopt;
            Entry entry;
            entry.name = name;
            entry.seconds = static_cast<int>(result.integer(0, 0));
            entry.date = result.integer(0, 1);
            entry.rank = static_cast<int>(result.integer(0, 2)) + 1;
            return entry;
        });
    }

    // integer() reads either width, so this works whether the count comes back as int4 or int8.
    int count(int level) override {
        Parameters parameters;
        parameters.int4(level);
        return withconnection([&](PGconn* connection) {
            Result result(run(connection, "count", parameters));
            return static_cast<int>(result.integer(0, 0));
        });
    }

    bool remove(int level, const std::string& name) override {
        Parameters parameters;
        parameters.int4(level).bytes(name);
        return anyrow("remove", parameters);
    }

    bool ban(const std::string& name, long long now) override {
        Parameters parameters;
        parameters.bytes(name).int8(now);
        return anyrow("ban", parameters);
    }

    bool unban(const std::string& name) override {
        Parameters parameters;
        parameters.bytes(name);
        return anyrow("unban", parameters);
    }

    // Parameters stays empty: the bans statement was prepared with no parameter types.
    std::vector<Ban> bans() override {
        Parameters parameters;
        return withconnection([&](PGconn* connection) {
            Result result(run(connection, "bans", parameters));
            std::vector<Ban> found;
            for (int row = 0; row < result.rows(); row++) {
                found.push_back({result.bytes(row, 0), result.integer(row, 1)});
            }
            return found;
        });
    }

private:
    // Whether the statement gave a row. Each of these changes nothing when run
    // a second time, so a retry after a dropped connection is safe.
    bool anyrow(const char* statement, Parameters& parameters) {
        return withconnection([&](PGconn* connection) {
            Result result(run(connection, statement, parameters));
            return result.rows() > 0;
        });
    }

    // Throws on failure; the caller decides whether to try again.
    static PGresult* run(PGconn* connection, const char* statement, Parameters& parameters) {
        PGresult* result =
            PQexecPrepared(connection, statement, parameters.count(), parameters.values(),
                           parameters.lengths(), parameters.formats(), 1);
        ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            PQclear(result);
            throw StoreError(errortext(connection));
        }
        return result;
    }

    // Runs the work on a pooled connection. A connection the database dropped
    // (a restart, a failover) is opened afresh and the work tried once more:
    // every statement here may safely run twice.
    template <typename Work>
    std::invoke_result_t<Work, PGconn*> withconnection(Work work) {
        PGconn* connection = borrow();
        try {
            auto answer = work(connection);
            giveback(connection);
            return answer;
        } catch (...) {
            if (PQstatus(connection) == CONNECTION_OK) {
                giveback(connection);
                throw;
            }
        }
        try {
            PQreset(connection);
            if (PQstatus(connection) != CONNECTION_OK) throw StoreError(errortext(connection));
            preparestatements(connection);
            auto answer = work(connection);
            giveback(connection);
            return answer;
        } catch (...) {
            discard(connection);
            throw;
        }
    }

    // Waits until a connection is idle or fewer than largest_ exist. For example, with largest_ 4,
    // four opened and none idle, the caller blocks until a giveback or discard. Idle connections
    // are reused last-in, first-out.
    PGconn* borrow() {
        std::unique_lock<std::mutex> lock(mutex_);
        free_.wait(lock, [&] { return !idle_.empty() || opened_ < largest_; });
        if (!idle_.empty()) {
            PGconn* connection = idle_.back();
            idle_.pop_back();
            return connection;
        }
        // The slot is reserved before unlocking, so threads connecting at the same time never
        // exceed largest_. The slow connect then runs without the lock.
        opened_++;
        lock.unlock();
        try {
            PGconn* connection = connect(url_);
            preparestatements(connection);
            return connection;
        } catch (...) {
            // On a failed connect, the reserved slot is released and one waiter is woken so it can
            // try to open its own connection.
            lock.lock();
            opened_--;
            free_.notify_one();
            throw;
        }
    }

    void giveback(PGconn* connection) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back(connection);
        }
        // The waiter is notified after the lock is released, so it does not wake only to block on
        // the mutex.
        free_.notify_one();
    }

    // A connection that failed twice is closed; the next borrower opens a new one.
    void discard(PGconn* connection) {
        PQfinish(connection);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            opened_--;
        }
        free_.notify_one();
    }

    // mutex_ guards idle_ and opened_. opened_ counts every open connection, idle or lent out, and
    // free_ signals that one is idle or a slot is free.
    std::string url_;
    int largest_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<PGconn*> idle_;
    int opened_ = 0;
};

}  // namespace

// The address as an operator may read it in a log: any password replaced.
std::string withoutpassword(std::string url) {
    size_t scheme = url.find("://");
    size_t at = url.find('@');
    size_t colon = scheme == std::string::npos ? std::string::npos : url.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at) {
        url.replace(colon + 1, at - colon - 1, "***");
    }
    for (size_t found = url.find("password="); found != std::string::npos;
         found = url.find("password=", found + 1)) {
        size_t end = url.find('&', found);
        url.replace(found + 9, end == std::string::npos ? std::string::npos : end - found - 9, "***");
    }
    return url;
}

// The constructor does all the start-up work, so a StoreError from connecting, the schema or the
// write check reaches the caller here.
std::unique_ptr<Store> openpgstore(const std::string& url, int connections) {
    return std::make_unique<PgStore>(url, connections);
}

}  // namespace times
