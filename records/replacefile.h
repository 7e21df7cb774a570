// Replacing a small file so that neither a crash, a power cut, a file planted
// beside it nor a second game saving at the same moment leaves anything but the
// old file or the new one.
#pragma once

#include <string>

// Writes `contents` to a new temporary file beside `filename` and renames it over
// `filename`. The temporary file has a name of its own for every save, is
// created exclusively (never through a link or into anything planted under its
// name) and is flushed to the disk before the rename; the directory is flushed
// after it. On any failure the temporary file is removed, `filename` is left as
// it was, and the result is false.
//
// A file the user has made read-only is not replaced, nor anything that is not a
// regular file (a pipe, a device, a directory): nothing here opens a pipe or a
// device in a way that could wait. A symbolic link is saved through: its target
// is replaced and the link stays. The new file keeps the old one's permission
// bits from the moment it exists.
bool replacefile(const char* filename, const std::string& contents);

// Seams for the tests. `pause` runs with the temporary file's path as soon as it
// is created, before anything is written to it (nullptr: none). `suffixes` gives
// the part of each temporary name that makes it unique (nullptr: random); the
// temporary name is temporaryname(target, suffix).
void setsavepause(void (*pause)(const char* temporary));
void settemporarysuffixes(std::string (*suffixes)());
std::string temporaryname(const std::string& target, const std::string& suffix);
