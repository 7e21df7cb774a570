// What the server makes of a request's head before any page sees it: the
// requests it refuses outright (anything but GET and HEAD, a GET or HEAD that
// announces a body, too many header lines), whom a request counts against, and
// the path and query of the raw request target. Pure functions of the head.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace times {

// Header lines in the order they came, names as the client wrote them.
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr size_t kMostHeaderLines = 64;

struct Refusal {
    int status;          // 400, 405 or 431
    std::string reason;  // for the person who reads the page
};

// Why this head is not answered as a request, or nullopt when it is fine.
// A refused request's connection is closed after the answer: whatever follows
// its head is never read as another request.
// `version` is the request line's, as in "HTTP/1.1".
std::optional<Refusal> refusehead(std::string_view method, std::string_view version, const Headers& headers);

// Whom an upload counts against. Behind a reverse proxy on this machine every
// request comes from a loopback address, so the client is the address the
// proxy appended last to X-Forwarded-For; what a client wrote there itself
// comes earlier and counts for nothing. Anything but an IP address there is
// ignored (the peer's address counts).
std::string clientaddress(std::string_view peer, const Headers& headers, bool behindproxy);

bool isloopback(std::string_view address);

struct Target {
    std::string_view path;   // up to '?' or '#'
    std::string_view query;  // after '?', up to '#'
};
Target splittarget(std::string_view raw);

// The value of the first header of that name (case-insensitive), if any.
std::optional<std::string_view> headervalue(const Headers& headers, std::string_view name);

// Whether an Accept-Encoding value accepts gzip (and does not refuse it with q=0).
bool acceptsgzip(std::string_view acceptencoding);

}  // namespace times
