// Replacing a small file without ever leaving half of it behind.
#pragma once

#include <string>

// Writes `contents` to a temporary file beside `filename`, checks every write and
// the close, then renames it over `filename`. On any failure the temporary file
// is removed, `filename` is left as it was, and the result is false. A file the
// user has made read-only is not replaced.
bool replacefile(const char* filename, const std::string& contents);
