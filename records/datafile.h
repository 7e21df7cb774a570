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

// An advisory lock that every game saving `filename` takes, so that one game's
// read, judgement and save of the file are not mixed with another's. It is held
// on the directory that holds the save target (a lock on the file itself would
// be left behind on the old file by the rename). Waits at most
// DATAFILELOCKWAIT milliseconds for a game that holds it, so that a game stopped
// in the middle of a save never freezes another; the result is then -1, as it is
// where locks are not offered, and the caller goes on without the lock.
const int DATAFILELOCKWAIT = 5000;
int lockdatafile(const char* filename);
void unlockdatafile(int lock);  // -1 is no lock
