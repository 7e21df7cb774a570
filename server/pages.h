// What the server shows: the World Best Times page and the same data as JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/store.h"

namespace times {

constexpr int kPageRows = 100;
extern const char* const kLevelNames[kLevels];

struct PageRequest {
    std::optional<int> level;          // one level, or all three
    std::optional<std::string> mark;   // a name to pick out on that level (or Beginner)
    std::optional<Outcome> outcome;    // what the upload that led here did
    bool playlink = false;             // links to the game in the browser at /play/
};

// Each level's best kPageRows, with "Top 100 of N" under a table that has more.
// Every name is shown isolated in <bdi>, so that right-to-left characters in a
// name never turn the page's own sentences around; a long name is cut with an
// ellipsis and whole in its title. Store errors are thrown on.
std::string tablepage(Store& store, const PageRequest& request);
// [{"rank":1,"name":"...","seconds":100,"date":"2026-12-12T21:30:00Z"}, ...]
std::string timesjson(const std::vector<Entry>& entries);
// A short page for an error, with the reason as text.
std::string messagepage(const std::string& title, const std::string& message);
// The answer to an upload under a banned name (sent with 403): that name may no
// longer upload times.
std::string bannedpage(const std::string& name);

const char* outcomename(Outcome outcome);
// The outcomes an upload's redirect may name; never "banned", which no redirect
// carries, so that no link can make the page say a name was banned.
std::optional<Outcome> outcomefromname(const std::string& name);

}  // namespace times
