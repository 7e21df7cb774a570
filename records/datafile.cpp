/*
 * Opens data files for reading only when they are regular files, follows symbolic links by hand to
 * find the file a save replaces, and takes a timed exclusive flock on the directory that holds
 * that target. savetarget feeds lockdatafile, and the descriptor lockdatafile returns is released
 * only by unlockdatafile.
 */
#include "records/datafile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

FILE* opendatafile(const char* filename) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
    int fd = open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        // ENOENT makes a pipe, device or directory look like a missing file to callers that check
        // errno.
        errno = ENOENT;
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    // Blocking mode comes back once the file is known to be regular, so later reads wait normally.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

std::string savetarget(const char* filename) {
    const int MAXLINKS = 40;  // as many as the kernel itself follows
    std::string path = filename;
    for (int links = 0; links <= MAXLINKS; links++) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[4096];
        ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return "";
        std::string next(target, (size_t)length);
        // A relative target is relative to the directory that holds the link.
        size_t slash = path.rfind('/');
        // A link "saves/a" to "b.dat" continues with "saves/b.dat"; an absolute target replaces
        // the path.
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return "";
}

int lockdatafile(const char* filename) {
    std::string target = savetarget(filename);
    if (target.empty()) return -1;
    size_t slash = target.rfind('/');
    // "hiscores.dat" locks ".", "/hiscores.dat" locks "/".
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int lock = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DATAFILELOCKWAIT);
    for (;;) {
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) return lock;
        // Any other failure, such as locks not being offered, stops waiting at once.
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        usleep(5000);
    }
    close(lock);
    return -1;
}

void unlockdatafile(int lock) {
    // Closing the only descriptor of the lock releases it.
    if (lock >= 0) close(lock);
}
