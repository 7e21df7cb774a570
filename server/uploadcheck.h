// Checking a time upload: the name, a and b of /cgi-bin/uploadtime.cgi. Only an
// upload whose a decodes to a level and a time and whose b matches the name,
// level and time is a valid one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace times {

constexpr int kLevels = 3;
constexpr int kLongestTime = 999;
constexpr size_t kLongestName = 29;

struct Upload {
    std::string name;  // the player's bytes, 1 to 29 of them, no control characters
    int level = 0;     // 0 Beginner, 1 Intermediate, 2 Expert
    int seconds = 0;   // 0 to 999
};

struct UploadCheck {
    std::optional<Upload> upload;  // set when valid
    std::string problem;           // otherwise, what is wrong, for the player to read
};

// The level and time that a carries: L = (a - 4) mod 3 and (1500 - t)^2 = (a - 4 - L) / 3.
struct LevelAndTime {
    int level;
    int seconds;  // may be past 999: the caller refuses those
};
std::optional<LevelAndTime> decodevaluea(long long a);

// Empty when the name is fine; otherwise why not.
std::string nameproblem(std::string_view name);

// The raw query string of an upload request.
UploadCheck checkupload(std::string_view rawquery);

}  // namespace times
