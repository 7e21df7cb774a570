// The HTTP side of the World Best Times server: the upload URL the game opens,
// the table page and the JSON, on top of a Store.
#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace times {

struct ServiceSettings {
    std::string host = "127.0.0.1";
    int port = 8080;        // 0: any free port
    int ratelimit = 30;     // uploads per client address per minute; 0: none
    int threads = 16;       // workers answering requests
    bool behindproxy = false;  // clients' addresses from a local proxy's X-Forwarded-For
};

class Service {
public:
    Service(Store& store, const ServiceSettings& settings);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Binds the listening socket; returns the port. Throws std::runtime_error.
    int bind();
    // Answers requests until stop(); returns once the requests in hand are done.
    void run();
    // Stops taking new requests. Safe from another thread, at any time, repeatedly.
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace times
