/*
 * Runs the server program as a forked child told to listen on a free loopback port, and learns
 * that port from the first line the child prints on stdout. The constructor connects the child's
 * stdout to a pipe and its stderr to the log file. It then polls the pipe until a newline arrives,
 * the pipe closes, or 20 s pass. The other methods read the child's memory and descriptor counts
 * from /proc, and stop it either at once with SIGKILL or with SIGTERM and a bounded wait. pid_
 * becomes -1 once the child is reaped, so a second stop does nothing.
 */
#include "serverprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace timestest {

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::string& logfile) {
    int output[2];
    if (pipe(output) != 0) return;
    std::vector<std::string> all = {TIMES_SERVER_PROGRAM, "--listen", "127.0.0.1:0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    // In the child, stdout becomes the pipe's write end, and stderr stays inherited if the log
    // cannot be opened. Exit status 127 means execv failed.
    if (pid_ == 0) {
        dup2(output[1], 1);
        int log = open(logfile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) dup2(log, 2);
        close(output[0]);
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its copy of the write end so that read returns 0 once the child exits or
    // closes stdout, which ends the loop.
    close(output[1]);
    // "pixelsifter-times: serving http://127.0.0.1:PORT/ from ...", within 20 s.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (banner_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) break;
        banner_.append(buffer, got);
    }
    close(output[0]);
    size_t at = banner_.find("127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(banner_.c_str() + at + 10);
}

long ServerProcess::residentkilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

int ServerProcess::openfiles() const {
    DIR* directory = opendir(("/proc/" + std::to_string(pid_) + "/fd").c_str());
    if (!directory) return -1;
    int count = 0;
    while (dirent* entry = readdir(directory)) {
        // This skips the . and .. entries. The descriptor opendir uses belongs to this process,
        // not the server, so it is not counted.
        if (entry->d_name[0] != '.') count++;
    }
    closedir(directory);
    return count;
}

ServerProcess::~ServerProcess() {
    kill9();
}

void ServerProcess::kill9() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ServerProcess::terminate() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Bounded: 30 s, then kill -9.
    for (int i = 0; i < 300; i++) {
        // WNOHANG makes each check return at once, so 300 checks 100 ms apart bound the wait.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(100 * 1000);
    }
    kill9();
    return -1;
}

}  // namespace timestest
