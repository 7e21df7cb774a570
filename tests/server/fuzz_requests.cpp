// libFuzzer target for what the server makes of a request before any store
// sees it: the head checks, whom an upload counts against behind a proxy, the
// request target's path and query, the query's decoding, the upload check and
// the path of a file under the web root. The input is a request head as a
// client sends it. Besides what the sanitizers catch, it checks what each part
// promises.
#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/uploadvalues.h"
#include "server/query.h"
#include "server/requesthead.h"
#include "server/staticfiles.h"
#include "server/uploadcheck.h"

namespace {

// Aborts with a message on stderr, so that libFuzzer records the input as a crash. Unlike assert,
// it stays active when NDEBUG is defined.
void require(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "request fuzzer: %s\n", what);
        abort();
    }
}

// The 16-byte buffer holds either result, since an IPv6 address is 16 bytes and IPv4 only 4.
bool isipaddress(const std::string& text) {
    unsigned char bytes[16];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// "METHOD TARGET VERSION\r\nName: value\r\n..." as the HTTP library splits it.
struct Head {
    std::string method, target, version;
    times::Headers headers;
};

// Splits the request line at its first and last space, so a target with spaces stays whole: "GET
// /a b HTTP/1.1" gives target "/a b". Parsing does not stop at the blank line, so colon-bearing
// lines after it are collected as headers too. Only leading spaces are trimmed from a value.
Head parse(std::string_view text) {
    Head head;
    size_t end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    size_t first = line.find(' ');
    size_t last = line.rfind(' ');
    head.method = std::string(line.substr(0, first));
    // With one space or none, first equals last or is npos, so target and version stay empty.
    if (first != std::string_view::npos && last > first) {
        head.target = std::string(line.substr(first + 1, last - first - 1));
        head.version = std::string(line.substr(last + 1));
    }
    // Each pass starts two bytes past the previous CRLF. The final piece, which has no CRLF, runs
    // to the end of the text.
    while (end != std::string_view::npos) {
        size_t start = end + 2;
        end = text.find("\r\n", start);
        std::string_view header = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t colon = header.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = header.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        head.headers.emplace_back(std::string(header.substr(0, colon)), std::string(value));
    }
    return head;
}

// A refused head must carry status 400, 405 or 431 and a non-empty reason. An accepted one must be
// GET or HEAD, within kMostHeaderLines lines, and carry neither Content-Length nor
// Transfer-Encoding.
void checkhead(const Head& head) {
    std::optional<times::Refusal> refusal = times::refusehead(head.method, head.version, head.headers);
    if (refusal) {
        require(refusal->status == 400 || refusal->status == 405 || refusal->status == 431, "a refusal's status");
        require(!refusal->reason.empty(), "a refusal without a reason");
        return;
    }
    require(head.method == "GET" || head.method == "HEAD", "another method accepted");
    require(head.headers.size() <= times::kMostHeaderLines, "too many header lines accepted");
    require(!times::headervalue(head.headers, "Content-Length") && !times::headervalue(head.headers, "Transfer-Encoding"),
            "a body accepted on GET or HEAD");
}

// Tried with a loopback peer and a non-loopback one. With the proxy flag set, only the loopback
// peer may yield a different client, and then only one that parses as an IP address. With the flag
// clear, the peer itself must always come back.
void checkclient(const Head& head) {
    for (const char* peer : {"127.0.0.1", "203.0.113.1"}) {
        std::string client = times::clientaddress(peer, head.headers, true);
        require(client == peer || (std::string(peer) == "127.0.0.1" && isipaddress(client)),
                "the client is neither the peer nor an address the proxy gave");
        require(times::clientaddress(peer, head.headers, false) == peer, "a forwarded address trusted without a proxy");
    }
}

// An accepted upload is rebuilt into a query the way the game builds one, then checked again. This
// round trip must give back the same name, level and seconds.
void checkupload(std::string_view query) {
    times::UploadCheck check = times::checkupload(query);
    // Exactly one of an upload and a problem is allowed. An upload with an empty problem gives
    // true != false, which holds; both or neither fails.
    require(check.upload.has_value() != !check.problem.empty(), "an upload both valid and refused, or neither");
    if (!check.upload) return;
    const times::Upload& upload = *check.upload;
    require(!upload.name.empty() && upload.name.size() <= times::kLongestName, "a name's length");
    require(upload.level >= 0 && upload.level < times::kLevels, "a level");
    require(upload.seconds >= 0 && upload.seconds <= times::kLongestTime, "a time");
    for (unsigned char c : upload.name) require(c >= 0x20 && c != 0x7f, "a control character in a name");
    // The same upload as the game would send it is the same upload.
    std::string again = "name=" + times::percentencode(upload.name) +
                        "&a=" + std::to_string(uploadvaluea(upload.seconds, upload.level)) +
                        "&b=" + std::to_string(uploadvalueb(upload.name.c_str(), upload.seconds, upload.level));
    times::UploadCheck recheck = times::checkupload(again);
    require(recheck.upload && recheck.upload->name == upload.name && recheck.upload->level == upload.level &&
                recheck.upload->seconds == upload.seconds,
            "an accepted upload, sent again as the game sends it, is not the same");
}

// The whole target is checked in turn: the split, each query value's encode-then-decode round
// trip, the upload check, and the path under the web root.
void checktarget(const std::string& raw) {
    times::Target target = times::splittarget(raw);
    require(target.path.find_first_of("?#") == std::string_view::npos, "a '?' or '#' in the path");
    require(target.query.find('#') == std::string_view::npos, "a '#' in the query");
    for (const auto& [key, value] : times::parsequery(target.query)) {
        require(times::percentdecode(times::percentencode(value)) == value, "a value does not survive encoding");
    }
    checkupload(target.query);
    std::string file = times::servablepath(target.path);
    if (!file.empty()) {
        require(file.front() != '/' && file.find('\0') == std::string::npos, "a file path that leaves the root");
        // Wrapping the path in slashes lets the searches catch pieces at either end; "a/.."
        // becomes "/a/../". The "/." search rejects any piece starting with a dot, such as
        // ".hidden".
        std::string pieces = "/" + file + "/";
        require(pieces.find("/../") == std::string::npos && pieces.find("/./") == std::string::npos &&
                    pieces.find("//") == std::string::npos && pieces.find("/.") == std::string::npos,
                "a file path with a dot piece");
    }
}

}  // namespace

// The result of acceptsgzip is discarded; each header value is passed through it only so the
// sanitizers see it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Head head = parse(text);
    checkhead(head);
    checkclient(head);
    checktarget(head.target);
    for (const auto& [name, value] : head.headers) times::acceptsgzip(value);
    return 0;
}
