#include "records/replacefile.h"

#include <cerrno>
#include <cstdio>

namespace {

// An existing file that cannot be opened for writing was protected on purpose;
// renaming over it would get round that.
bool writable(const char* filename) {
    FILE* existing = fopen(filename, "r+b");
    if (existing) {
        fclose(existing);
        return true;
    }
    return errno == ENOENT;
}

// Sets `created` once the file exists, so that only a file of ours is removed.
bool writeall(const std::string& path, const std::string& contents, bool* created) {
    FILE* file = fopen(path.c_str(), "wb");
    *created = file != nullptr;
    if (!file) return false;
    bool written = fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    written = fflush(file) == 0 && written;
    written = fclose(file) == 0 && written;
    return written;
}

}  // namespace

bool replacefile(const char* filename, const std::string& contents) {
    if (!writable(filename)) return false;
    std::string temporary = std::string(filename) + ".tmp";
    bool created;
    if (writeall(temporary, contents, &created) && rename(temporary.c_str(), filename) == 0) return true;
    if (created) remove(temporary.c_str());
    return false;
}
