#include "records/replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "records/datafile.h"

namespace {

// What stands under the name now decides whether it may be replaced. An existing
// file that cannot be opened for writing was protected on purpose; renaming over
// it would get round that. A pipe, a device or a directory is no data file, and
// is not touched (opening a pipe could wait for ever).
bool replaceable(const std::string& target, struct stat* existing, bool* exists) {
    *exists = stat(target.c_str(), existing) == 0;
    if (!*exists) return errno == ENOENT;
    if (!S_ISREG(existing->st_mode)) return false;
    FILE* file = fopen(target.c_str(), "r+b");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

// Sets `created` once the file exists, so that only a file of ours is removed.
// The new file gets the old one's permission bits (the settings hold the
// player's name and account code: a file kept at 0600 stays so).
bool writeall(const std::string& path, const std::string& contents, const struct stat* keepmode, bool* created) {
    FILE* file = fopen(path.c_str(), "wb");
    *created = file != nullptr;
    if (!file) return false;
    bool written = fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    written = fflush(file) == 0 && written;
    if (written && keepmode != nullptr) {
        struct stat made;
        // Only a file we made ourselves: never the mode of whatever else the name
        // may lead to.
        written = fstat(fileno(file), &made) == 0 && S_ISREG(made.st_mode) &&
                  fchmod(fileno(file), keepmode->st_mode & 07777) == 0;
    }
    written = fclose(file) == 0 && written;
    return written;
}

}  // namespace

bool replacefile(const char* filename, const std::string& contents) {
    // Through a symbolic link the save goes to the link's target, beside which
    // the temporary file is written, so the link stays a link.
    std::string target = savetarget(filename);
    struct stat existing;
    bool exists = false;
    if (target.empty() || !replaceable(target, &existing, &exists)) return false;
    std::string temporary = target + ".tmp";
    bool created;
    if (writeall(temporary, contents, exists ? &existing : nullptr, &created) &&
        rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    if (created) remove(temporary.c_str());
    return false;
}
