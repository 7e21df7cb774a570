/*
 * Replaces cpp-httplib's per-connection loop so that each request on a kept-alive connection is
 * read through a stream with a byte budget and a time deadline. process_and_close_socket waits
 * between requests in 50 ms steps, resets the stream with nextrequest(), then hands it to the
 * library's process_request. The stream's read() refuses once the budget is spent, and its
 * readiness wait shrinks as the deadline nears. Bytes left in the stream's buffer after one
 * request count as the start of the next, so a pipelined request is served without waiting. The
 * socket is shut down and closed here whichever way the loop ends.
 */
#include "server/boundedserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace times {

namespace {

using Clock = std::chrono::steady_clock;

// Retries poll when a signal interrupts it. It is true only when the socket is ready in time, so a
// timeout and an error both read as not ready.
bool waitfor(int socket, short events, int milliseconds) {
    pollfd ready{socket, events, 0};
    int result;
    do {
        result = poll(&ready, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

// For a family other than IPv4 or IPv6, ip becomes empty and port keeps whatever value it had.
void address(const sockaddr_storage& storage, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (storage.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (storage.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
        inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        port = ntohs(in6.sin6_port);
    }
    ip = text;
}

// The connection as the library reads it, buffered (the library reads the
// head a byte at a time) and with a budget of bytes and time per request.
class BoundedStream : public httplib::Stream {
public:
    BoundedStream(int socket, int readmilliseconds, int writemilliseconds)
        : socket_(socket), readmilliseconds_(readmilliseconds), writemilliseconds_(writemilliseconds) {}

    void nextrequest() {
        budget_ = kMostRequestBytes;
        deadline_ = Clock::now() + std::chrono::seconds(kRequestSeconds);
    }
    bool buffered() const { return start_ < end_; }

    // Buffered bytes count as readable without asking the socket, because poll knows nothing of
    // what read() already pulled into buffer_.
    bool is_readable() const override {
        return buffered() || waitfor(socket_, POLLIN, readwait());
    }
    bool is_writable() const override { return waitfor(socket_, POLLOUT, writemilliseconds_); }

    ssize_t read(char* destination, size_t size) override {
        if (!buffered()) {
            // Returns -1 both when the budget is spent and when no byte came within readwait(), so
            // an oversized request and a slow one end the same way.
            if (budget_ == 0 || !is_readable()) return -1;
            ssize_t got;
            do {
                // Asks for at most min(4096, budget_) bytes. For example, with 100 bytes of budget
                // left, recv asks for 100, and the next read that finds the buffer empty returns
                // -1.
                got = recv(socket_, buffer_, std::min(sizeof buffer_, budget_), 0);
            } while (got < 0 && errno == EINTR);
            // A closed peer (0) or a failed recv is passed straight through.
            if (got <= 0) return got;
            budget_ -= static_cast<size_t>(got);
            start_ = 0;
            end_ = static_cast<size_t>(got);
        }
        // Hands over no more than the caller asked for; the rest stays in buffer_ for the next
        // call.
        size_t count = std::min(size, end_ - start_);
        memcpy(destination, buffer_ + start_, count);
        start_ += count;
        return static_cast<ssize_t>(count);
    }

    // Writes use only the write timeout and have no budget. MSG_NOSIGNAL makes a send to a closed
    // peer fail instead of raising SIGPIPE, and a partial send returns its count.
    ssize_t write(const char* source, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent;
        do {
            sent = send(socket_, source, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage storage{};
        socklen_t length = sizeof storage;
        if (getpeername(socket_, reinterpret_cast<sockaddr*>(&storage), &length) == 0) {
            address(storage, ip, port);
        }
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage storage{};
        socklen_t length = sizeof storage;
        if (getsockname(socket_, reinterpret_cast<sockaddr*>(&storage), &length) == 0) {
            address(storage, ip, port);
        }
    }
    socket_t socket() const override { return socket_; }

private:
    // The read timeout, cut short by what is left of the request's time.
    int readwait() const {
        // For example, with a read timeout of 5000 ms and 1200 ms left before the deadline, it
        // waits 1200 ms. Past the deadline it returns 0, so is_readable() only checks the socket
        // without waiting.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) return 0;
        return static_cast<int>(std::min<long long>(left, readmilliseconds_));
    }

    int socket_;
    int readmilliseconds_, writemilliseconds_;
    // nextrequest() resets both before each request; these starting values matter only before the
    // first call.
    size_t budget_ = kMostRequestBytes;
    Clock::time_point deadline_ = Clock::now();
    // Bytes in [start_, end_) have been received but not yet handed to the library.
    char buffer_[4096];
    size_t start_ = 0, end_ = 0;
};

}  // namespace

// The library's keep-alive loop, with a fresh budget for every request.
bool BoundedServer::process_and_close_socket(socket_t socket) {
    // The library keeps timeouts as seconds plus microseconds, so 5 s and 500000 µs become 5500
    // ms.
    BoundedStream stream(socket, static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                         static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
    bool answered = false;
    // Each pass serves one request, up to the keep-alive count. left reaching 0 is passed to
    // process_request as the close flag for the last request.
    size_t left = keep_alive_max_count_;
    int idlemilliseconds = static_cast<int>(keep_alive_timeout_sec_ * 1000);
    while (svr_sock_ != INVALID_SOCKET && left > 0) {
        // Between requests: wait for the next, a little at a time, so a stop is seen.
        bool next = stream.buffered();
        // svr_sock_ is checked every 50 ms, so a server stop ends the idle wait within about 50 ms
        // rather than after the whole keep-alive timeout.
        for (int waited = 0; !next && waited < idlemilliseconds && svr_sock_ != INVALID_SOCKET; waited += 50) {
            next = waitfor(socket, POLLIN, 50);
        }
        if (!next || svr_sock_ == INVALID_SOCKET) break;
        stream.nextrequest();
        bool closed = false;
        left--;
        // answered keeps the result of the last request, and that is what the function returns.
        answered = process_request(stream, left == 0, closed, nullptr);
        if (!answered || closed) break;
    }
    shutdown(socket, SHUT_RDWR);
    close(socket);
    return answered;
}

}  // namespace times
