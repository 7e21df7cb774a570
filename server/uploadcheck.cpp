/*
 * Checks a raw upload query and turns it into an Upload or a one-line reason for refusing it. The
 * tests run in order: presence and repetition of name, a and b, then the name's bytes, then the
 * numbers. Next, a is decoded into a level and a time, and the time is checked against
 * kLongestTime. Last, b must equal uploadvalueb of the name, time and level.
 */
#include "server/uploadcheck.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "records/uploadvalues.h"
#include "server/query.h"

namespace times {

namespace {

// Whole decimal numbers in the signed 32-bit range, as the game prints them.
std::optional<long long> parseint32(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // Parsing into an int rejects values outside 32 bits as out of range, and from_chars accepts
    // neither a '+' nor spaces.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop != end refuses trailing text such as "12x".
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

long long isqrt(long long n) {
    // The double square root can be off by one for large n; the two loops then move root to the
    // exact floor.
    long long root = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) root--;
    while ((root + 1) * (root + 1) <= n) root++;
    return root;
}

}  // namespace

// a = 4 + level + 3 * (1500 - seconds)^2. Level 1 at 100 seconds gives 4 + 1 + 3 * 1400^2 =
// 5880005; (5880005 - 4) % 3 = 1 and (5880001 - 1) / 3 = 1960000 = 1400^2, giving 100 seconds.
std::optional<LevelAndTime> decodevaluea(long long a) {
    if (a < 4) return std::nullopt;
    int level = static_cast<int>((a - 4) % 3);
    long long square = (a - 4 - level) / 3;
    long long root = isqrt(square);
    // A square above 1500^2 would mean a negative time.
    if (root * root != square || root > 1500) return std::nullopt;
    return LevelAndTime{level, static_cast<int>(1500 - root)};
}

std::string nameproblem(std::string_view name) {
    if (name.empty()) return "The name is empty.";
    if (name.size() > kLongestName) return "The name is longer than 29 bytes.";
    for (unsigned char c : name) {
        // Bytes from 128 up pass, whether or not they form UTF-8.
        if (c < 32 || c == 127) return "The name holds a control character.";
    }
    return {};
}

UploadCheck checkupload(std::string_view rawquery) {
    QueryPairs pairs = parsequery(rawquery);
    bool repeated = false;
    // The same flag is shared by all three lookups, so one repeated key of the three is enough to
    // refuse.
    std::optional<std::string> name = onevalue(pairs, "name", &repeated);
    std::optional<std::string> a = onevalue(pairs, "a", &repeated);
    std::optional<std::string> b = onevalue(pairs, "b", &repeated);
    if (!name || !a || !b) return {std::nullopt, "The upload needs a name, a and b."};
    if (repeated) return {std::nullopt, "The name, a or b is given more than once."};

    std::string problem = nameproblem(*name);
    if (!problem.empty()) return {std::nullopt, problem};
    std::optional<long long> avalue = parseint32(*a);
    std::optional<long long> bvalue = parseint32(*b);
    if (!avalue || !bvalue) return {std::nullopt, "a and b must be whole numbers."};

    std::optional<LevelAndTime> decoded = decodevaluea(*avalue);
    if (!decoded) return {std::nullopt, "a does not encode a level and a time."};
    if (decoded->seconds > kLongestTime) {
        return {std::nullopt, "a encodes a time past 999 seconds."};
    }
    if (uploadvalueb(name->c_str(), decoded->seconds, decoded->level) != *bvalue) {
        return {std::nullopt, "b does not match the name, level and time."};
    }
    return {Upload{*name, decoded->level, decoded->seconds}, {}};
}

}  // namespace times
