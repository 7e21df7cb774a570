// The two check numbers of a time upload, shared by the game, which sends them,
// and the World Best Times server, which checks them. No dependencies, so the
// server links this alone.
#pragma once

// a = 3 (1500 - t)^2 + L + 4: level and time in one number.
int uploadvaluea(int disptime, int level);
// b ties the name's bytes to the level and the time.
int uploadvalueb(const char* name, int disptime, int level);
