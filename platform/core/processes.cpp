/*
 * Starts other programs with fork and execv, passing an argument vector built from the caller's
 * strings. There are three ways. A program can start detached through a double fork, so init
 * adopts it. It can start watched through a watcher process that reports its exit status as one
 * byte on a pipe. Or it can run as a direct child whose standard output is collected until end of
 * file or a deadline. FindOnPath turns a bare name into a full path first, since execv does not
 * search PATH. RunForOutput's deadline reads a replaceable millisecond clock shared through
 * SetTimeLimitClock.
 */
#include "platform/core/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace core {
namespace {

// The pointers point into the strings of args, so args must outlive the vector. Callers build it
// before forking, so the child allocates nothing.
std::vector<char*> ArgvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// In a child after fork: no stdin, and stdout/stderr to /dev/null unless kept.
void QuietenChild(bool keepStdout) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0) return;
    dup2(null, STDIN_FILENO);
    if (!keepStdout) dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // When open returned one of descriptors 0 to 2 because that one was closed, it is now a
    // standard stream itself and must stay open.
    if (null > STDERR_FILENO) close(null);
}

long long SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// RunForOutput reads this both for the deadline and for each check of the time left.
MillisecondClock timeLimitClock = SteadyMilliseconds;

}  // namespace

void SetTimeLimitClock(MillisecondClock clock) { timeLimitClock = clock != nullptr ? clock : SteadyMilliseconds; }

std::string FindOnPath(const std::string& program) {
    // A name with a slash is already a path and is not searched; an empty name finds nothing.
    if (program.empty() || program.find('/') != std::string::npos) return "";
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // Using <= also takes the segment after the last colon: "a::b" yields "a", an empty entry that
    // is skipped, then "b".
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            // The first executable match in PATH order wins.
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return "";
}

bool StartDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv = ArgvOf(args);
    // Two forks: the middle process ends at once, so the program is adopted
    // by init and never waits as a zombie of ours.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        setsid();
        pid_t program = fork();
        if (program == 0) {
            QuietenChild(false);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // Status 1 tells the waiting parent the second fork failed; a failed execv is not seen
        // here, since the middle process has already ended.
        _exit(program < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int StartWatched(const std::vector<std::string>& args) {
    if (args.empty()) return -1;
    std::vector<char*> argv = ArgvOf(args);
    int status[2];
    // O_CLOEXEC keeps the pipe out of the executed program, so only the watcher holds the write
    // end.
    if (pipe2(status, O_CLOEXEC) != 0) return -1;
    // The middle process ends at once; the watcher it leaves behind is adopted
    // by init, runs the program, waits for it and writes down how it ended.
    // Between fork and exec only async-signal-safe calls.
    pid_t middle = fork();
    if (middle < 0) {
        close(status[0]);
        close(status[1]);
        return -1;
    }
    if (middle == 0) {
        setsid();
        // The middle process exits here; its child, the watcher, carries on.
        if (fork() != 0) _exit(0);
        close(status[0]);
        pid_t program = fork();
        if (program == 0) {
            QuietenChild(false);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int ended = 0;
        // Stays 127 when the program could not be forked at all.
        unsigned char code = 127;
        if (program > 0) {
            while (waitpid(program, &ended, 0) < 0 && errno == EINTR) {
            }
            if (WIFEXITED(ended)) code = static_cast<unsigned char>(WEXITSTATUS(ended));
            if (WIFSIGNALED(ended)) code = static_cast<unsigned char>(128 + WTERMSIG(ended));
        }
        // Nobody may be reading any more: a closed pipe must not kill us loudly.
        signal(SIGPIPE, SIG_IGN);
        ssize_t written = write(status[1], &code, 1);
        (void)written;
        _exit(0);
    }
    // The parent keeps only the read end.
    close(status[1]);
    int ended = 0;
    // Reaps the middle process, which exits right after forking the watcher, so this wait is
    // short.
    while (waitpid(middle, &ended, 0) < 0 && errno == EINTR) {
    }
    return status[0];
}

std::string RunForOutput(const std::vector<std::string>& args, int timeoutMs) {
    if (args.empty()) return "";
    std::vector<char*> argv = ArgvOf(args);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "";
    pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return "";
    }
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        QuietenChild(true);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    // Example: timeoutMs 2000 with the clock at 5000 gives a deadline of 7000; at 6500 poll waits
    // at most 500 ms.
    long long deadline = timeLimitClock() + timeoutMs;
    bool timedOut = false;
    for (;;) {
        long long left = deadline - timeLimitClock();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd pfd{pipeFds[0], POLLIN, 0};
        int ready = poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;  // the clock, not poll, says when the limit has passed
        if (ready < 0) break;
        char buffer[256];
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // End of file (the child closed stdout, usually by exiting) or a read error ends the
        // collection.
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    // Killing the child after the limit means the waitpid below need not wait for a hung program.
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return timedOut ? "" : output;
}

}  // namespace core
