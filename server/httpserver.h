// The server's HTTP layer, on GNU libmicrohttpd: a few event threads (epoll)
// hold every connection for a few kilobytes each, and the limits are kept here,
// not by the pages above:
// - at most `peraddress` connections from one address (more are closed at once;
//   0: no cap, for a reverse proxy that keeps its own), `connections` in all;
// - a request's head (request line and headers) fits in about `headbytes`
//   (past it the answer is 431; a request line past it, 414);
// - a whole request arrives within `deadlineseconds` of its first byte, however
//   slowly it trickles in; then the connection is cut;
// - a connection that stays silent for `idleseconds` (a keep-alive between
//   requests, a client that stops reading) is closed;
// - a request refused by its head (requesthead.h) is answered once and its
//   connection closed, so nothing after the head is read as another request;
// - every other request is answered by the handler on one of `workers` worker
//   threads, so that a slow database never holds up other connections;
// - no Range handling: an answer is always the whole body, built once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/requesthead.h"

namespace times {

struct HttpLimits {
    int peraddress = 16;
    int connections = 4096;
    size_t headbytes = 16 * 1024;
    int deadlineseconds = 10;
    int idleseconds = 5;
    int workers = 16;
    int eventthreads = 0;  // 0: one per processor, at least 2
};

struct HttpRequest {
    std::string method;
    std::string target;  // the raw request target, path and query as sent
    std::string peer;    // the connection's address
    Headers headers;
};

struct HttpAnswer {
    int status = 200;
    Headers headers;
    std::string body;
    std::shared_ptr<const std::string> shared;  // sent instead of body when set
    int fd = -1;                                 // or a file, sent and closed
    size_t fdsize = 0;
};

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

class HttpServer {
public:
    // `handler` runs on the workers; `refused` makes the page for a refused head
    // (on an event thread: keep it quick); `tick` runs about every 200 ms on a
    // thread of its own.
    HttpServer(const HttpLimits& limits, HttpHandler handler, std::function<HttpAnswer(const Refusal&)> refused,
               std::function<void()> tick);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on host:port (0: any free port) and starts answering; returns the
    // port. Throws std::runtime_error.
    int start(const std::string& host, int port);
    // Stops taking connections, answers the requests in hand, then closes every
    // connection. Safe from any thread, repeatedly; returns when done.
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace times
