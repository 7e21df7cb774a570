// Whole-request deadlines. The HTTP library's own timeout restarts with every
// byte, so a client that sends a header byte every few seconds would keep its
// request open for ever. Here each connection is watched from outside: between
// requests it is waiting; the first sweep that finds the kernel has received
// more bytes on it than when its last answer went out starts the request's
// clock (so the clock starts within one sweep of the first byte); once the
// request's head has arrived it is being answered, with no clock; a request
// still incomplete past the deadline has its socket shut down, which the event
// loop sees as a closed connection. Safe from any thread.
#pragma once

#include <chrono>
#include <mutex>
#include <unordered_set>

namespace times {

class DeadlineWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Watched;

    explicit DeadlineWatch(Clock::duration deadline);
    ~DeadlineWatch();
    DeadlineWatch(const DeadlineWatch&) = delete;
    DeadlineWatch& operator=(const DeadlineWatch&) = delete;

    // A new connection on this socket; closed() before the socket is closed.
    Watched* opened(int socket);
    void closed(Watched* connection);
    // The request's head is complete: it is answered without a deadline.
    void arrived(Watched* connection);
    // Its answer is done: the next request's clock starts with its first byte.
    void answered(Watched* connection);

    // Cuts the connections whose request is overdue; returns how many.
    int sweep(Clock::time_point now);

private:
    Clock::duration deadline_;
    std::mutex mutex_;
    std::unordered_set<Watched*> connections_;
};

// Bytes the kernel has received on a TCP socket so far (0 when unknown).
unsigned long long receivedbytes(int socket);

}  // namespace times
