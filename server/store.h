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
};

struct Recorded {
    Outcome outcome;
    int best;  // the name's best on the level after this upload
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
};

constexpr int kSchemaVersion = 1;

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."). `connections`
// bounds the connections the store holds open for readers and writers. Creates
// the schema on first use; refuses a database of a newer schema.
// SQLite syncs every commit to the disk, so that an acknowledged upload survives
// even a power cut; with `sqlitesync` false a commit survives a crash of the
// server but not of the machine, and costs no wait for the disk.
std::unique_ptr<Store> openstore(const std::string& url, int connections, bool sqlitesync = true);

}  // namespace times
