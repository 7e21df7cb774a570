/*
 * Turns a raw request target into decoded pairs. querypart cuts out the query, parsequery splits
 * it into key and value pieces and percentdecode decodes both sides, and onevalue then picks one
 * key's first value and notes whether the key came again.
 */
#include "server/query.h"

namespace times {

namespace {

// Returns -1 for a non-hex character, which makes percentdecode keep the '%' as it is.
int hexvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// "%41" becomes "A"; "%4" and "%zz" stay unchanged. Decoding runs once, so "%2541" yields "%41",
// not "A".
std::string percentdecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size() && hexvalue(text[i + 1]) >= 0 &&
            hexvalue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexvalue(text[i + 1]) * 16 + hexvalue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Splitting happens before decoding, so a %26 inside a name stays within its value. Empty pieces,
// as in "a&&b", are skipped, and a piece without '=' such as "flag" gives ("flag", "").
QueryPairs parsequery(std::string_view rawquery) {
    QueryPairs pairs;
    while (!rawquery.empty()) {
        size_t end = rawquery.find('&');
        std::string_view piece = rawquery.substr(0, end);
        rawquery = end == std::string_view::npos ? std::string_view() : rawquery.substr(end + 1);
        if (piece.empty()) continue;
        size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            pairs.emplace_back(percentdecode(piece), std::string());
        } else {
            pairs.emplace_back(percentdecode(piece.substr(0, equals)),
                               percentdecode(piece.substr(equals + 1)));
        }
    }
    return pairs;
}

// For example, "/times?level=1#top" gives "level=1".
std::string_view querypart(std::string_view target) {
    size_t question = target.find('?');
    if (question == std::string_view::npos) return {};
    std::string_view query = target.substr(question + 1);
    return query.substr(0, query.find('#'));
}

// The first occurrence wins. repeated is only ever set to true, never cleared, so the caller must
// start it at false; it may be null.
std::optional<std::string> onevalue(const QueryPairs& pairs, std::string_view key, bool* repeated) {
    std::optional<std::string> found;
    for (const auto& [k, v] : pairs) {
        if (k != key) continue;
        if (found && repeated) *repeated = true;
        if (!found) found = v;
    }
    return found;
}

}  // namespace times
