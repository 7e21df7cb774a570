#include "records/replacefile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/storage.h"
#include "records/datafile.h"

namespace {

void (*savepause)(const char*) = nullptr;
std::string (*temporarysuffixes)() = nullptr;

// Six letters or digits: 62^6 names, so that a name is neither guessed ahead by
// whoever might plant something there nor shared by two games saving at once.
std::string randomsuffix() {
    static unsigned counter = 0;
    uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != (ssize_t)sizeof bits) {
        // No entropy yet (very early boot): the clock, the process and a count
        // still differ between two games and two attempts.
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        bits = (uint64_t)now.tv_nsec * 0x9E3779B97F4A7C15ull ^ (uint64_t)now.tv_sec << 20 ^
               (uint64_t)getpid() << 40 ^ ++counter;
    }
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; i++, bits /= 62) suffix += letters[bits % 62];
    return suffix;
}

std::string nextsuffix() {
    return temporarysuffixes ? temporarysuffixes() : randomsuffix();
}

// The directory that holds `target` and the name inside it.
void splitpath(const std::string& target, std::string* directory, std::string* name) {
    size_t slash = target.rfind('/');
    if (slash == std::string::npos) {
        *directory = ".";
        *name = target;
    } else {
        *directory = slash == 0 ? "/" : target.substr(0, slash);
        *name = target.substr(slash + 1);
    }
}

// What stands under the name now decides whether it may be replaced. Only a
// regular file is ever opened, and that without waiting and without following a
// link that appeared after the links were resolved. An existing file that
// cannot be opened for writing was protected on purpose; renaming over it would
// get round that.
bool replaceable(int directory, const std::string& name, struct stat* existing, bool* exists) {
    if (fstatat(directory, name.c_str(), existing, AT_SYMLINK_NOFOLLOW) != 0) {
        *exists = false;
        return errno == ENOENT;
    }
    *exists = true;
    if (!S_ISREG(existing->st_mode)) return false;
    int fd = openat(directory, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool regular = fstat(fd, existing) == 0 && S_ISREG(existing->st_mode);
    close(fd);
    return regular;
}

// A new file under a name nobody has used: O_EXCL refuses anything that stands
// there already, a link included, so nothing planted is ever written through.
// Created with the old file's permission bits (0666 less the umask for a new
// data file), so that a file kept at 0600 is never readable by others, not even
// for a moment. Returns the descriptor, or -1.
int createtemporary(int directory, const std::string& name, mode_t mode, std::string* temporary) {
    const int ATTEMPTS = 64;
    for (int attempt = 0; attempt < ATTEMPTS; attempt++) {
        std::string candidate = temporaryname(name, nextsuffix());
        int fd = openat(directory, candidate.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            *temporary = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool writeall(int fd, const std::string& contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// Everything that must hold before the rename: the bytes written, the old
// permission bits exactly (the umask may have taken some at creation), and all
// of it on the disk, so that a power cut after the rename never finds a short or
// empty file under the name.
bool fillnew(int fd, const std::string& contents, const struct stat* keepmode) {
    if (!writeall(fd, contents)) return false;
    if (keepmode != nullptr && fchmod(fd, keepmode->st_mode & 07777) != 0) return false;
    return fsync(fd) == 0;
}

}  // namespace

std::string temporaryname(const std::string& target, const std::string& suffix) {
    std::string directory, name;
    splitpath(target, &directory, &name);
    std::string hidden = "." + name + "." + suffix;
    return target.find('/') == std::string::npos ? hidden : directory + "/" + hidden;
}

void setsavepause(void (*pause)(const char*)) {
    savepause = pause;
}

void settemporarysuffixes(std::string (*suffixes)()) {
    temporarysuffixes = suffixes;
}

bool replacefile(const char* filename, const std::string& contents) {
    // Through a symbolic link the save goes to the link's target, beside which
    // the temporary file is written, so the link stays a link.
    std::string target = savetarget(filename);
    if (target.empty()) return false;
    std::string directoryname, name;
    splitpath(target, &directoryname, &name);
    if (name.empty() || name == "." || name == "..") return false;

    // Everything below is done relative to this one directory, so that a
    // directory renamed or replaced meanwhile cannot send a step elsewhere.
    int directory = open(directoryname.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return false;

    struct stat existing;
    bool exists = false;
    bool replaced = false;
    if (replaceable(directory, name, &existing, &exists)) {
        std::string temporary;
        mode_t mode = exists ? (existing.st_mode & 0777) : 0666;
        int fd = createtemporary(directory, name, mode, &temporary);
        if (fd >= 0) {
            if (savepause) savepause((directoryname + "/" + temporary).c_str());
            bool filled = fillnew(fd, contents, exists ? &existing : nullptr);
            filled = close(fd) == 0 && filled;
            replaced = filled && renameat(directory, temporary.c_str(), directory, name.c_str()) == 0;
            if (!replaced) unlinkat(directory, temporary.c_str(), 0);
        }
    }
    // The rename itself is on the disk only once the directory is. A file system
    // that cannot flush a directory has nothing better to offer: the new file is
    // in place either way.
    if (replaced) fsync(directory);
    close(directory);
    // In the browser the directory lives in the page's memory: the save counts
    // once the site's storage holds it.
    return replaced && platform::FilesSaved();
}
