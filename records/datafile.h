// Opening the game's data files by their bare names. Only a regular file (or a
// symbolic link to one) is a data file: a named pipe, a device or a directory
// under the name reads as a missing file, and is never waited on.
#pragma once

#include <cstdio>
#include <string>

// The file opened for reading, or nullptr when there is none to read.
FILE* opendatafile(const char* filename);

// The file a save must replace: `filename` with every symbolic link followed,
// the last one even when its target does not exist yet. "" when the links go
// round in a loop or too deep.
std::string savetarget(const char* filename);
