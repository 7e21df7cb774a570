// The query string of a request, read from the raw request target. A name may
// arrive percent-encoded (as the game sends it) or raw (as a browser passes on
// what an older game typed), so decoding is lenient: a '%' not followed by two
// hex digits stays a '%', and '+' stays '+' (the game encodes a space as %20).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace times {

std::string percentdecode(std::string_view text);
// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string percentencode(std::string_view text);

using QueryPairs = std::vector<std::pair<std::string, std::string>>;
// Splits at '&', then at the first '=' of each piece; both sides decoded.
QueryPairs parsequery(std::string_view rawquery);
// The query part of a request target: what follows the first '?', without a fragment.
std::string_view querypart(std::string_view target);

// The one value of a key: nullopt when absent; `repeated` set when given twice.
std::optional<std::string> onevalue(const QueryPairs& pairs, std::string_view key, bool* repeated);

}  // namespace times
