// Starting other programs of the desktop, never through a shell: every
// argument reaches the program exactly as given.
#pragma once

#include <string>
#include <vector>

namespace core {

// The full path of a program found on PATH, or "" when there is none.
std::string FindOnPath(const std::string& program);

// Starts a program and does not wait for it (nor leaves it behind as a zombie).
bool StartDetached(const std::vector<std::string>& argv);

// Starts a program that hands something to the desktop and ends (an opener such
// as xdg-open) without waiting for it. Returns a descriptor that becomes readable
// when the program ends and then holds one byte, its exit status: 127 when it
// could not be run, 128 + n when signal n killed it. The program itself is never
// our child, so nothing waits for it or is left as a zombie. -1 when it could not
// be started at all.
int StartWatched(const std::vector<std::string>& argv);

// Runs a program and returns what it printed on standard output, or "" when
// it could not run or took longer than `timeoutMs` (it is then killed).
std::string RunForOutput(const std::vector<std::string>& argv, int timeoutMs);

// The clock RunForOutput measures its time limit by, in milliseconds from any
// origin. The steady clock unless one is set here (nullptr restores it), so a
// test can let the limit pass without waiting for it.
using MillisecondClock = long long (*)();
void SetTimeLimitClock(MillisecondClock clock);

}  // namespace core
