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

#include "records/uploadvalues.h"

namespace times {

std::string percentdecode(std::string_view text);
// The encoding the game uses for the name (records/uploadvalues.h), for the
// server's own links.
using ::percentencode;

using QueryPairs = std::vector<std::pair<std::string, std::string>>;
// Splits at '&', then at the first '=' of each piece; both sides decoded.
QueryPairs parsequery(std::string_view rawquery);
// The query part of a request target: what follows the first '?', without a fragment.
std::string_view querypart(std::string_view target);

// The one value of a key: nullopt when absent; `repeated` set when given twice.
std::optional<std::string> onevalue(const QueryPairs& pairs, std::string_view key, bool* repeated);

}  // namespace times
