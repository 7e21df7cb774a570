/*
 * Builds the SQL that creates or upgrades the times database for SQLite or PostgreSQL from one set
 * of templates, and defines the queries both stores share. The templates carry {bytes} and {rowid}
 * placeholders, which indialect fills for the chosen dialect. upgradeschema picks steps by the
 * stored version. The triggers keep time_counts and time_buckets equal to the rows of times, and
 * kFindSql and kCountSql read those counts instead of scanning times. rankfromtop gives ranks to a
 * list already read in best-first order.
 */
#include "server/schema.h"

namespace times {

namespace {

// "{bytes}" stands for the column type of raw bytes: BLOB in SQLite, bytea in
// PostgreSQL. Everything else is written the same for both.
const char* const kTimesTable =
    "CREATE TABLE times ("
    " level integer NOT NULL CHECK (level BETWEEN 0 AND 2),"
    " name {bytes} NOT NULL CHECK (length(name) BETWEEN 1 AND 29),"
    " seconds integer NOT NULL CHECK (seconds BETWEEN 0 AND 999),"
    " set_at bigint NOT NULL,"
    " PRIMARY KEY (level, name))";
// Its columns after level follow kTopSql's ORDER BY, so a level's best times can be read from the
// index in order.
const char* const kTimesIndex = "CREATE INDEX times_by_rank ON times (level, seconds, set_at, name)";

// The tables are made and then filled from the rows already in times, so an upgraded database
// starts with correct counts. A bucket is seconds / 32: 70 s falls in bucket 2, which covers 64 to
// 95 s. {rowid} becomes " WITHOUT ROWID" in SQLite and nothing in PostgreSQL.
const char* const kCountTables[] = {
    "CREATE TABLE time_counts (level integer NOT NULL, seconds integer NOT NULL,"
    " entries integer NOT NULL, PRIMARY KEY (level, seconds)){rowid}",
    "CREATE TABLE time_buckets (level integer NOT NULL, bucket integer NOT NULL,"
    " entries integer NOT NULL, PRIMARY KEY (level, bucket)){rowid}",
    "INSERT INTO time_counts (level, seconds, entries)"
    " SELECT level, seconds, count(*) FROM times GROUP BY level, seconds",
    "INSERT INTO time_buckets (level, bucket, entries)"
    " SELECT level, seconds / 32, count(*) FROM times GROUP BY level, seconds / 32",
};

// Takes the same 1 to 29 byte length check as the names in times.
const char* const kBannedTable =
    "CREATE TABLE banned_names ("
    " name {bytes} PRIMARY KEY CHECK (length(name) BETWEEN 1 AND 29),"
    " banned_at bigint NOT NULL)";

// What the triggers do, in both dialects: a time that leaves the table leaves
// its second's and its bucket's count, a time that enters it joins them. The
// seconds' rows are touched before the buckets', so that two writers take the
// rows' locks in one order.
#define TIME_LEAVES(row)                                                                         \
    "UPDATE time_counts SET entries = entries - 1 WHERE level = " row ".level AND seconds = " row \
    ".seconds;"
// The upsert makes the row with 1 for the first time at a second. TIME_LEAVES only subtracts, so a
// row that falls to 0 stays and adds nothing to the sums.
#define TIME_ENTERS(row)                                                                 \
    "INSERT INTO time_counts (level, seconds, entries) VALUES (" row ".level, " row      \
    ".seconds, 1) ON CONFLICT (level, seconds) DO UPDATE SET entries = time_counts.entries + 1;"
#define BUCKET_LEAVES(row)                                                                 \
    "UPDATE time_buckets SET entries = entries - 1 WHERE level = " row ".level AND bucket = " row \
    ".seconds / 32;"
// The bucket is found by integer division, the same way kFindSql finds it.
#define BUCKET_ENTERS(row)                                                                       \
    "INSERT INTO time_buckets (level, bucket, entries) VALUES (" row ".level, " row ".seconds / 32," \
    " 1) ON CONFLICT (level, bucket) DO UPDATE SET entries = time_buckets.entries + 1;"

// The update trigger fires only when an UPDATE sets level or seconds. Each of its parts leaves the
// old row's counts before it joins the new row's.
const char* const kSqliteTriggers[] = {
    "CREATE TRIGGER times_counted_insert AFTER INSERT ON times BEGIN " TIME_ENTERS("NEW")
        BUCKET_ENTERS("NEW") " END",
    "CREATE TRIGGER times_counted_delete AFTER DELETE ON times BEGIN " TIME_LEAVES("OLD")
        BUCKET_LEAVES("OLD") " END",
    "CREATE TRIGGER times_counted_update AFTER UPDATE OF level, seconds ON times BEGIN " TIME_LEAVES(
        "OLD") TIME_ENTERS("NEW") BUCKET_LEAVES("OLD") BUCKET_ENTERS("NEW") " END",
};

// One plpgsql function branches on TG_OP for all three events. An AFTER row trigger's return value
// is ignored, hence RETURN NULL.
const char* const kPostgresqlTriggers[] = {
    "CREATE FUNCTION times_counted() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN"
    " IF TG_OP = 'INSERT' THEN " TIME_ENTERS("NEW") BUCKET_ENTERS("NEW")
    " ELSIF TG_OP = 'DELETE' THEN " TIME_LEAVES("OLD") BUCKET_LEAVES("OLD")
    " ELSE " TIME_LEAVES("OLD") TIME_ENTERS("NEW") BUCKET_LEAVES("OLD") BUCKET_ENTERS("NEW")
    " END IF; RETURN NULL; END $body$",
    "CREATE TRIGGER times_counted AFTER INSERT OR DELETE OR UPDATE OF level, seconds ON times"
    " FOR EACH ROW EXECUTE FUNCTION times_counted()",
};

#undef TIME_LEAVES
#undef TIME_ENTERS
#undef BUCKET_LEAVES
#undef BUCKET_ENTERS

// Version 1 of the SQLite store did not check the name's length: the table is
// made again with the check and the rows copied over (a name the check refuses
// stops the upgrade, and the database stays as it was).
const char* const kSqliteRecheckTimes[] = {
    "ALTER TABLE times RENAME TO times_version1",
    "DROP INDEX times_by_rank",
    kTimesTable,
    "INSERT INTO times (level, name, seconds, set_at)"
    " SELECT level, name, seconds, set_at FROM times_version1",
    "DROP TABLE times_version1",
    kTimesIndex,
};

// The next search starts after the inserted text, so a replacement that contains `from` is not
// scanned again.
std::string replaceall(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// For example, "{bytes}" becomes BLOB for SQLite and bytea for PostgreSQL, and "{rowid}" becomes "
// WITHOUT ROWID" or nothing.
std::string indialect(Dialect dialect, const std::string& statement) {
    bool sqlite = dialect == Dialect::sqlite;
    std::string text = replaceall(statement, "{bytes}", sqlite ? "BLOB" : "bytea");
    return replaceall(text, "{rowid}", sqlite ? " WITHOUT ROWID" : "");
}

}  // namespace

// Steps are added by the stored version. Version 0 gets the times table and its index. A SQLite
// version 1 has times rebuilt. Every version below 2 gets the count tables, then the triggers,
// then banned_names.
std::vector<std::string> upgradeschema(Dialect dialect, int version) {
    std::vector<std::string> statements;
    auto add = [&](const std::string& statement) { statements.push_back(indialect(dialect, statement)); };
    if (version < 1) {
        add(kTimesTable);
        add(kTimesIndex);
    } else if (version == 1 && dialect == Dialect::sqlite) {
        for (const char* statement : kSqliteRecheckTimes) add(statement);
    }
    // The count tables are filled before the triggers exist, so each existing row is counted
    // exactly once. The rebuild copy above runs before either table exists.
    if (version < 2) {
        for (const char* statement : kCountTables) add(statement);
        if (dialect == Dialect::sqlite) {
            for (const char* statement : kSqliteTriggers) add(statement);
        } else {
            for (const char* statement : kPostgresqlTriggers) add(statement);
        }
        add(kBannedTable);
    }
    // The delete leaves pixelsifter_schema with the new version as its only row.
    if (version < kSchemaVersion) {
        add("DELETE FROM pixelsifter_schema");
        add("INSERT INTO pixelsifter_schema (version) VALUES (" + std::to_string(kSchemaVersion) + ")");
    }
    return statements;
}

const char* const kTopSql =
    "SELECT name, seconds, set_at FROM times WHERE level = $1"
    " ORDER BY seconds, set_at, name LIMIT $2";

// The faster times are the entries in whole buckets below this time's bucket, plus the entries in
// its own bucket at fewer seconds. For 70 s that is buckets 0 and 1 (0 to 63 s) plus seconds 64 to
// 69. Equal times are not counted, so ties share a rank.
const char* const kFindSql =
    "SELECT seconds, set_at,"
    " coalesce((SELECT sum(entries) FROM time_buckets b"
    "   WHERE b.level = t.level AND b.bucket < t.seconds / 32), 0)"
    " + coalesce((SELECT sum(entries) FROM time_counts c"
    "   WHERE c.level = t.level AND c.seconds >= t.seconds / 32 * 32 AND c.seconds < t.seconds), 0)"
    " FROM times t WHERE level = $1 AND name = $2";

// Seconds run from 0 to 999, so a level has at most 32 bucket rows to add up.
const char* const kCountSql = "SELECT coalesce(sum(entries), 0) FROM time_buckets WHERE level = $1";

const char* const kRemoveSql = "DELETE FROM times WHERE level = $1 AND name = $2 RETURNING seconds";

const char* const kIsBannedSql = "SELECT 1 FROM banned_names WHERE name = $1";

// On a conflict, DO NOTHING inserts nothing, so RETURNING gives no row.
const char* const kBanSql =
    "INSERT INTO banned_names (name, banned_at) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING RETURNING 1";

const char* const kUnbanSql = "DELETE FROM banned_names WHERE name = $1 RETURNING 1";

const char* const kBansSql = "SELECT name, banned_at FROM banned_names ORDER BY name";

// Expects entries sorted by seconds. For seconds 10, 10, 12 the ranks come out 1, 1, 3.
void rankfromtop(std::vector<Entry>& entries) {
    for (size_t i = 0; i < entries.size(); i++) {
        bool tie = i > 0 && entries[i - 1].seconds == entries[i].seconds;
        entries[i].rank = tie ? entries[i - 1].rank : static_cast<int>(i) + 1;
    }
}

}  // namespace times
