// The real pixelsifter-times as a child process on 127.0.0.1 and a free port,
// for tests and benchmarks that talk to it over HTTP.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace timestest {

class ServerProcess {
public:
    // Starts the program with --listen 127.0.0.1:0 and these arguments; waits
    // until it says which port it serves. started() is false if it did not.
    explicit ServerProcess(const std::vector<std::string>& arguments,
                           const std::string& logfile = "/dev/null");
    ~ServerProcess();  // kills it for sure
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    const std::string& banner() const { return banner_; }
    pid_t pid() const { return pid_; }
    // The server's resident memory now (VmRSS), in kilobytes; -1 when unknown.
    long residentkilobytes() const;
    // Open file descriptors of the server (its connections among them).
    int openfiles() const;

    void kill9();        // no chance to finish anything
    int terminate();     // SIGTERM, then waits; the exit status (-1 if killed by a signal)

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string banner_;
};

}  // namespace timestest
