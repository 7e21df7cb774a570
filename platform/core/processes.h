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

// Runs a program and returns what it printed on standard output, or "" when
// it could not run or took longer than `timeoutMs`.
std::string RunForOutput(const std::vector<std::string>& argv, int timeoutMs);

}  // namespace core
