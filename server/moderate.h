// `pixelsifter-times moderate`: the operator's hand on the table. Lists the
// entries, deletes one, bans a name (its future uploads are refused) or lifts a
// ban, on the database a running server uses: every change is committed at
// once, and the page shows it at its next request. Each command prints what it
// did.
#pragma once

#include <string>
#include <vector>

namespace times {

extern const char* const kModerateUsage;

// The arguments after "moderate". Exit status: 0 done, 1 nothing done (no such
// entry, a database error), 2 a wrong command line.
int moderatemain(const std::vector<std::string>& arguments);

}  // namespace times
