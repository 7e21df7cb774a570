// The database both stores keep, defined once: the tables, their checks, how a
// database of an older version is brought up to date, and the queries the two
// stores share. The queries number their parameters $1, $2, ... in the order
// they first appear, which PostgreSQL and SQLite read alike.
//
// Ranks come from running counts kept by triggers beside the times: how many
// entries each level has per second and per 32-second bucket. The rank of any
// time is then a sum over at most 31 buckets and 31 seconds, however many times
// are stored, and a level's number of entries a sum over 32 buckets.
#pragma once

#include <string>
#include <vector>

#include "server/store.h"

namespace times {

enum class Dialect { sqlite, postgresql };

// The statements that bring a database of schema `version` (0: empty) to
// kSchemaVersion, to be run in order inside one transaction. The last one
// records the new version in pixelsifter_schema, which the caller has made.
std::vector<std::string> upgradeschema(Dialect dialect, int version);

// $1 level, $2 limit: name, seconds, set_at, best first.
extern const char* const kTopSql;
// $1 level, $2 name: seconds, set_at, and the number of faster times on the level.
extern const char* const kFindSql;
// $1 level: the number of entries on the level.
extern const char* const kCountSql;
// $1 level, $2 name: the entry removed (one row) or none.
extern const char* const kRemoveSql;
// $1 name: one row when the name is banned.
extern const char* const kIsBannedSql;
// $1 name, $2 when: one row when the ban is new.
extern const char* const kBanSql;
// $1 name: one row when there was a ban to lift.
extern const char* const kUnbanSql;
// name, banned_at, by name.
extern const char* const kBansSql;

// Ranks for a level's best times read from the top, in order: equal times
// share a rank, and every rank is 1 + the number of faster times.
void rankfromtop(std::vector<Entry>& entries);

}  // namespace times
