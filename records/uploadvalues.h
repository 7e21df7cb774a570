// The values of a time upload's URL, shared by the game, which sends them, and
// the World Best Times server, which checks them: the two check numbers and the
// name's encoding. Only the standard library, so the server links this alone.
#pragma once

#include <string>
#include <string_view>

// a = 3 (1500 - t)^2 + L + 4: level and time in one number.
int uploadvaluea(int disptime, int level);
// b ties the name's bytes to the level and the time.
int uploadvalueb(const char* name, int disptime, int level);
// The name as the URL carries it: every byte outside A-Z a-z 0-9 - . _ ~ as
// %XX (upper-case hex), so that a space, & or # reaches the server as part of
// the name instead of ending it. The server decodes it back to the same bytes.
std::string percentencode(std::string_view text);
