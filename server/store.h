// Where the World Best Times live: one small interface, two implementations
// (SQLite embedded, PostgreSQL for several servers sharing one database).
// Per level, each name keeps its best time and the moment it was set.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/uploadcheck.h"

namespace times {

struct Entry {
    int rank = 0;         // 1 + the number of faster times on the level
    std::string name;     // the player's bytes
    int seconds = 0;
    long long date = 0;   // when this best was set, Unix seconds (UTC)
};

enum class Outcome {
    added,     // the name's first time on this level
    improved,  // faster than the name's best: replaces it
    same,      // equal to the best: nothing changes
    slower,    // acknowledged, kept out of the table
    banned,    // the name may no longer upload: nothing is stored
};

struct Recorded {
    Outcome outcome;
    int best;  // the name's best on the level after this upload (0 when banned)
};

struct Ban {
    std::string name;  // the bytes no upload may carry as its name
    long long date = 0;
};

// A database that cannot be opened, read or written; the message says which.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    virtual ~Store() = default;
    // Committed to the database before it returns. Safe from any thread.
    virtual Recorded record(const Upload& upload, long long now) = 0;
    // Best first: by time, then by who set it first, then by name.
    virtual std::vector<Entry> top(int level, int limit) = 0;
    virtual std::optional<Entry> find(int level, const std::string& name) = 0;
    // The number of names with a time on the level.
    virtual int count(int level) = 0;

    // The operator's changes, committed before they return; the page and every
    // other server on the database see them at the next read.
    // The name's entry on the level taken out: false when it had none.
    virtual bool remove(int level, const std::string& name) = 0;
    // Uploads under the name refused from now on (its entries stay): false when
    // it was banned already.
    virtual bool ban(const std::string& name, long long now) = 0;
    virtual bool unban(const std::string& name) = 0;  // false when it was not banned
    virtual std::vector<Ban> bans() = 0;              // by name
};

// 1: times. 2: running counts for the ranks, banned names, the name's length
// checked by both stores.
constexpr int kSchemaVersion = 2;

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."). `connections`
// bounds the connections the store holds open for readers and writers. Creates
// the schema on first use and brings an older one up to date; refuses a database
// of a newer schema. Refuses at once, with a StoreError whose one-line message
// names the file (or the database's address, without its password), a database
// it could read but not write and a file that is not a database.
// SQLite syncs every commit to the disk, so that an acknowledged upload survives
// even a power cut; with `sqlitesync` false a commit survives a crash of the
// server but not of the machine, and costs no wait for the disk.
std::unique_ptr<Store> openstore(const std::string& url, int connections, bool sqlitesync = true);

}  // namespace times
