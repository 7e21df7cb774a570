/*
 * Checks and reads an HTTP request head: refusehead rejects unwanted methods, oversized heads,
 * bodies and missing hosts; clientaddress picks the address to account a request to; splittarget
 * and acceptsgzip read the target and the Accept-Encoding header. Header names are compared
 * without regard to ASCII case, through one helper.
 */
#include "server/requesthead.h"

#include <arpa/inet.h>

#include <cctype>

namespace times {

namespace {

// Compares byte by byte with tolower on unsigned char, so non-ASCII bytes must match exactly.
bool sameletters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The length is checked before copying, so an overlong text never reaches inet_pton; the address
// must then parse as IPv4 or IPv6.
bool isipaddress(std::string_view text) {
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
    std::string address(text);
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, address.c_str(), bytes) == 1 || inet_pton(AF_INET6, address.c_str(), bytes) == 1;
}

}  // namespace

// The first header with a matching name wins.
std::optional<std::string_view> headervalue(const Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (sameletters(key, name)) return std::string_view(value);
    }
    return std::nullopt;
}

// The checks run in a fixed order, so a request failing several gets the first refusal: method,
// header count, body, host. HTTP/1.0 is the only version allowed to omit Host.
std::optional<Refusal> refusehead(std::string_view method, std::string_view version, const Headers& headers) {
    if (method != "GET" && method != "HEAD") {
        return Refusal{405, "This server only answers GET and HEAD requests."};
    }
    if (headers.size() > kMostHeaderLines) {
        return Refusal{431, "The request has too many header lines."};
    }
    // A body on a GET is where a second request hides: neither announced
    // length is trusted, the connection ends with the answer.
    if (headervalue(headers, "Content-Length") || headervalue(headers, "Transfer-Encoding")) {
        return Refusal{400, "A GET or HEAD request carries no body."};
    }
    if (version != "HTTP/1.0" && !headervalue(headers, "Host")) {
        return Refusal{400, "The request does not name its host."};
    }
    return std::nullopt;
}

bool isloopback(std::string_view address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

std::string clientaddress(std::string_view peer, const Headers& headers, bool behindproxy) {
    if (!behindproxy || !isloopback(peer)) return std::string(peer);
    const std::string* forwarded = nullptr;
    for (const auto& [key, value] : headers) {
        if (sameletters(key, "X-Forwarded-For")) forwarded = &value;
    }
    if (!forwarded) return std::string(peer);
    std::string_view list(*forwarded);
    size_t comma = list.rfind(',');
    std::string_view last = trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1));
    if (!isipaddress(last)) return std::string(peer);
    return std::string(last);
}

Target splittarget(std::string_view raw) {
    // The fragment is cut first, so a '?' inside it never splits the path.
    size_t hash = raw.find('#');
    if (hash != std::string_view::npos) raw = raw.substr(0, hash);
    size_t question = raw.find('?');
    if (question == std::string_view::npos) return {raw, {}};
    return {raw.substr(0, question), raw.substr(question + 1)};
}

// The first coding item naming gzip or * decides. "gzip;q=0" and "gzip;q=0.0" refuse, "gzip;q=0.5"
// and "deflate, *" accept, and "br" alone refuses. A parameter other than q leaves the coding
// accepted.
bool acceptsgzip(std::string_view acceptencoding) {
    size_t start = 0;
    while (start <= acceptencoding.size()) {
        size_t comma = acceptencoding.find(',', start);
        std::string_view item = acceptencoding.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                              : comma - start);
        size_t semicolon = item.find(';');
        std::string_view coding = trimmed(item.substr(0, semicolon));
        if (sameletters(coding, "gzip") || coding == "*") {
            if (semicolon == std::string_view::npos) return true;
            std::string_view parameter = trimmed(item.substr(semicolon + 1));
            // q=0, q=0.0, q=0.000: refused; any other weight accepts.
            if (parameter.size() < 2 || std::tolower(static_cast<unsigned char>(parameter[0])) != 'q' ||
                parameter[1] != '=') {
                return true;
            }
            std::string_view weight = trimmed(parameter.substr(2));
            return weight.find_first_not_of("0.") != std::string_view::npos;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return false;
}

}  // namespace times
