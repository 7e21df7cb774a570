// The World Best Times service on its HTTP layer: the upload URL the game
// opens, the table page, the JSON, and (with a web root) the game's web build
// under /play/. Everything it writes into the table or the log takes its time
// from the clock in the settings, so tests can set the time they need.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/httpserver.h"
#include "server/store.h"

namespace times {

struct ServiceClock {
    // Seconds since 1970 (UTC): the dates stored with the times and in the log.
    std::function<long long()> unixtime;
    // For the rate limit and the once-a-minute outage line.
    std::function<std::chrono::steady_clock::time_point()> steady;
    static ServiceClock system();
};

struct ServiceSettings {
    std::string host = "127.0.0.1";
    int port = 8080;        // 0: any free port
    int ratelimit = 30;     // uploads per client address per minute; 0: none
    bool behindproxy = false;  // clients' addresses from a local proxy's X-Forwarded-For
    std::string webroot;    // served at /play/ when set
    HttpLimits limits;      // limits.workers: requests answered at once
    ServiceClock clock = ServiceClock::system();
    // One line (without its end) for the operator's log; default: stderr.
    std::function<void(const std::string&)> log;
};

class Service {
public:
    // Throws std::runtime_error when the web root is not a directory.
    Service(Store& store, const ServiceSettings& settings);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Starts listening and answering; returns the port. Throws std::runtime_error.
    int bind();
    // Waits until stop(), then finishes the requests in hand and closes.
    void run();
    // Ends run(). Safe from another thread, at any time, repeatedly.
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace times
