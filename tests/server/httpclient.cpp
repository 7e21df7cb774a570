/*
 * Implements the test client's HTTP/1.1 exchange over a TCP socket bound to a chosen local IPv4
 * address and connected to a loopback port. request builds the request text, send writes all of
 * it, and read parses one response out of buffer_, which fill grows one recv at a time under a
 * poll timeout. buffer_ and ended_ persist across calls, so bytes past one response stay for the
 * next read. Once ended_ is set, every later fill returns false. read and closedwithin each count
 * all their waits down to one deadline taken at the start of the call.
 */
#include "httpclient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace timestest {

namespace {

using Clock = std::chrono::steady_clock;

// Compares case-blind, byte by byte; the unsigned char cast keeps bytes above 127 out of tolower's
// negative range, and differing lengths never match.
bool sameletters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Turns a deadline into poll's timeout; a deadline already passed gives 0, so poll only checks and
// never gets -1, which would wait forever.
int millisecondsleft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// Scans in received order, so a repeated header yields its first value; a missing one yields an
// empty string, which read treats as no Content-Length.
std::string Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameletters(key, name)) return value;
    }
    return {};
}

HttpConnection::HttpConnection(int port, const std::string& from) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // When socket creation fails, socket_ stays negative and later calls return false or nullopt.
    if (socket_ < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The local port stays 0 from the zeroed struct, so the kernel picks one while the source
    // address is the caller's.
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{5, 0};  // a send the server never takes fails, not hangs
    setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int yes = 1;
    // Sends small requests at once rather than holding them back to coalesce.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(socket_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(socket_);
        socket_ = -1;
    }
}

HttpConnection::~HttpConnection() {
    if (socket_ >= 0) close(socket_);
}

bool HttpConnection::send(std::string_view bytes) {
    if (socket_ < 0) return false;
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; a
        // partial send loops with the remainder.
        ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool HttpConnection::fill(int milliseconds) {
    if (socket_ < 0 || ended_) return false;
    pollfd ready{socket_, POLLIN, 0};
    int result;
    do {
        result = poll(&ready, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    // A timeout or poll error returns false without setting ended_, so a later fill can still
    // succeed.
    if (result <= 0) return false;
    char chunk[16384];
    ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
    // 0 is an orderly close and negative an error such as a reset; both mark the connection ended
    // for good.
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
}

std::optional<Response> HttpConnection::request(const std::string& target, const HeaderLines& extra,
                                                const std::string& method, int milliseconds) {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : extra) text += name + ": " + value + "\r\n";
    if (!send(text + "\r\n")) return std::nullopt;
    return read(milliseconds, method == "HEAD");
}

std::optional<Response> HttpConnection::read(int milliseconds, bool head) {
    // One deadline covers both the header wait and the body wait.
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill(millisecondsleft(deadline))) return std::nullopt;
    }
    Response response;
    std::string_view block(buffer_.data(), end);
    size_t lineend = block.find("\r\n");
    std::string_view statusline = block.substr(0, lineend);
    // Needs at least "HTTP/1.x NNN" (12 characters) so the code sits at offsets 9 to 11; "HTTP/1.1
    // 303 See Other" gives 303.
    if (statusline.rfind("HTTP/1.", 0) != 0 || statusline.size() < 12) return std::nullopt;
    response.status = std::atoi(std::string(statusline.substr(9, 3)).c_str());
    // lineend starts at the end of the status line; each pass takes the next line, and the last
    // runs to the block's end when find returns npos.
    while (lineend != std::string_view::npos) {
        size_t start = lineend + 2;
        lineend = block.find("\r\n", start);
        std::string_view line = block.substr(start, lineend == std::string_view::npos ? std::string_view::npos
                                                                                        : lineend - start);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    // Drops the header block and its blank line, leaving only body bytes or later responses.
    buffer_.erase(0, end + 4);
    std::string length = response.header("Content-Length");
    // Bodiless by HTTP rules; returning here leaves any further bytes for the next read.
    bool bodiless = head || response.status == 304 || response.status == 204 || response.status / 100 == 1;
    if (bodiless) return response;
    if (length.empty()) {  // until the server closes
        while (fill(millisecondsleft(deadline))) {
        }
        // A timeout before the close yields nullopt even if some body arrived.
        if (!ended_) return std::nullopt;
        response.body = std::move(buffer_);
        buffer_.clear();
        return response;
    }
    // A value strtoull cannot parse gives 0, so an empty body.
    size_t size = std::strtoull(length.c_str(), nullptr, 10);
    while (buffer_.size() < size) {
        if (!fill(millisecondsleft(deadline))) return std::nullopt;
    }
    // Bytes past size stay buffered for a pipelined next response.
    response.body = buffer_.substr(0, size);
    buffer_.erase(0, size);
    return response;
}

bool HttpConnection::closedwithin(int milliseconds, std::string* said) {
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!ended_ && fill(millisecondsleft(deadline))) {
    }
    // *said gets everything unread, including bytes buffered before this call.
    if (said) *said = buffer_;
    return ended_;
}

std::optional<Response> fetch(int port, const std::string& target, const HeaderLines& extra,
                              const std::string& from) {
    HttpConnection connection(port, from);
    return connection.request(target, extra);
}

}  // namespace timestest
