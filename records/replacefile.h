// Replacing a small file without ever leaving half of it behind.
#pragma once

#include <string>

// Writes `contents` to a temporary file beside `filename`, checks every write and
// the close, then renames it over `filename`. On any failure the temporary file
// is removed, `filename` is left as it was, and the result is false. A file the
// user has made read-only is not replaced, nor anything that is not a regular
// file (a pipe, a device, a directory). A symbolic link is saved through: its
// target is replaced and the link stays. The new file keeps the old one's
// permission bits.
bool replacefile(const char* filename, const std::string& contents);
