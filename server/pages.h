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
};

std::string tablepage(Store& store, const PageRequest& request);
// [{"rank":1,"name":"...","seconds":100,"date":"2026-12-12T21:30:00Z"}, ...]
std::string timesjson(const std::vector<Entry>& entries);
// A short page for an error, with the reason as text.
std::string messagepage(const std::string& title, const std::string& message);

const char* outcomename(Outcome outcome);
std::optional<Outcome> outcomefromname(const std::string& name);

}  // namespace times
