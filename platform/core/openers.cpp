// Openers the desktop started for a window (the browser's or the help viewer's
// xdg-open): the layer watches each for a while and tells the window when it
// ended in failure, without ever waiting for it.
#include <poll.h>
#include <unistd.h>

#include <vector>

#include "platform/core/core.h"

namespace core {
namespace {

// An opener that has handed its file over has done so within this time; one
// still running then is showing it (xdg-open may wait for the browser itself).
const DWORD kWatchMs = 10000;
// How often a waiting message loop wakes up to look while an opener is watched.
const long kCheckEveryMs = 50;

struct Watched {
    HWND hwnd;
    int fd;
    DWORD started;
};

std::vector<Watched> watched;

// True when the watch is over: the status arrived (and a failure was posted),
// the watcher vanished without one, or the time ran out.
bool Settled(const Watched& w, DWORD now) {
    pollfd pfd{w.fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) > 0) {
        unsigned char status = 0;
        if (read(w.fd, &status, 1) == 1 && status != 0 && (w.hwnd == nullptr || Find(w.hwnd) != nullptr)) {
            Post(w.hwnd, WM_OPENFAILED, status, 0);
        }
        return true;
    }
    return now - w.started >= kWatchMs;
}

}  // namespace

void WatchOpener(HWND hwnd, int fd) {
    if (fd < 0) return;
    watched.push_back(Watched{hwnd, fd, GetTickCount()});
}

void CheckOpeners() {
    if (watched.empty()) return;
    DWORD now = GetTickCount();
    for (auto it = watched.begin(); it != watched.end();) {
        if (Settled(*it, now)) {
            close(it->fd);
            it = watched.erase(it);
        } else {
            ++it;
        }
    }
}

bool Watching(HWND hwnd) {
    CheckOpeners();
    for (const Watched& w : watched) {
        if (w.hwnd == hwnd) return true;
    }
    return false;
}

long MillisecondsToNextOpenerCheck() { return watched.empty() ? -1 : kCheckEveryMs; }

void ResetOpeners() {
    for (const Watched& w : watched) close(w.fd);
    watched.clear();
}

}  // namespace core
