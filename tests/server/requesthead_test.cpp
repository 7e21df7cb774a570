// The head checks the server makes before any page sees a request, and whom a
// request counts against.
#include <gtest/gtest.h>

#include "server/requesthead.h"

namespace {

using times::Headers;

// Each case is run through refusehead. Status 0 means the head is accepted, and any refusal must
// carry a non-empty reason. Method names are matched case-sensitively, so lower-case get gets 405,
// while header names like host and content-length match in any case. Host is required only for
// HTTP/1.1, and a body header on GET or HEAD is refused with 400.
TEST(RequestHead, RefusedHeads) {
    // many holds Host plus 64 numbered headers, 65 lines in all. Its first 64 are the largest
    // accepted head, and all 65 are the smallest refused with 431.
    Headers many = {{"Host", "x"}};  // and 64 more
    for (int i = 0; i < 64; i++) many.emplace_back("X-" + std::to_string(i), "1");
    struct Case {
        const char* what;
        const char* method;
        const char* version;
        Headers headers;
        int status;  // 0: accepted
    };
    const Case cases[] = {
        {"plain GET", "GET", "HTTP/1.1", {{"Host", "x"}}, 0},
        {"HEAD", "HEAD", "HTTP/1.1", {{"host", "x"}}, 0},
        {"HTTP/1.0 needs no Host", "GET", "HTTP/1.0", {}, 0},
        {"no Host", "GET", "HTTP/1.1", {}, 400},
        {"POST", "POST", "HTTP/1.1", {{"Host", "x"}}, 405},
        {"lower-case get", "get", "HTTP/1.1", {{"Host", "x"}}, 405},
        {"Content-Length on GET", "GET", "HTTP/1.1", {{"Host", "x"}, {"content-length", "0"}}, 400},
        {"Transfer-Encoding on HEAD", "HEAD", "HTTP/1.1", {{"Host", "x"}, {"Transfer-Encoding", "chunked"}}, 400},
        {"64 header lines", "GET", "HTTP/1.1", Headers(many.begin(), many.begin() + 64), 0},
        {"65 header lines", "GET", "HTTP/1.1", many, 431},
    };
    for (const Case& test : cases) {
        std::optional<times::Refusal> refusal = times::refusehead(test.method, test.version, test.headers);
        EXPECT_EQ(refusal ? refusal->status : 0, test.status) << test.what;
        EXPECT_TRUE(!refusal || !refusal->reason.empty()) << test.what;
    }
}

TEST(RequestHead, ClientAddress) {
    struct Case {
        const char* peer;
        bool behindproxy;
        Headers headers;
        const char* client;
    };
    const Case cases[] = {
        {"198.51.100.1", false, {{"X-Forwarded-For", "203.0.113.5"}}, "198.51.100.1"},
        {"127.0.0.1", true, {{"X-Forwarded-For", "203.0.113.5"}}, "203.0.113.5"},
        {"127.0.0.1", true, {{"X-Forwarded-For", "10.0.0.1, 203.0.113.5"}}, "203.0.113.5"},
        {"127.0.0.1", true, {{"x-forwarded-for", "10.0.0.1"}, {"X-Forwarded-For", " 2001:db8::7 "}}, "2001:db8::7"},
        {"127.0.0.1", true, {{"X-Forwarded-For", "203.0.113.5, nonsense"}}, "127.0.0.1"},
        {"127.0.0.1", true, {{"X-Forwarded-For", ""}}, "127.0.0.1"},
        {"127.0.0.1", true, {}, "127.0.0.1"},
        {"198.51.100.1", true, {{"X-Forwarded-For", "203.0.113.5"}}, "198.51.100.1"},  // not from the proxy
        {"::1", true, {{"X-Forwarded-For", "203.0.113.5"}}, "203.0.113.5"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(times::clientaddress(test.peer, test.headers, test.behindproxy), test.client)
            << test.peer << (test.behindproxy ? " behind a proxy" : "");
    }
}

// splittarget drops the fragment and splits the path from the query at '?'; a target without '?'
// has an empty query. acceptsgzip matches the token in any case and accepts * as gzip. It treats a
// q of zero, with any number of zero digits, as a refusal, and x-gzip2 shows the token must match
// whole.
TEST(RequestHead, TargetAndGzip) {
    times::Target target = times::splittarget("/api/times?level=1&limit=5#top");
    EXPECT_EQ(target.path, "/api/times");
    EXPECT_EQ(target.query, "level=1&limit=5");
    EXPECT_EQ(times::splittarget("/play/").query, "");
    const std::pair<const char*, bool> encodings[] = {
        {"gzip", true},        {"deflate, gzip;q=0.5", true}, {"GZIP", true},   {"*", true},
        {"gzip;q=0", false},   {"gzip; q=0.000", false},      {"br", false},    {"", false},
        {"x-gzip2", false},
    };
    for (const auto& [header, accepted] : encodings) EXPECT_EQ(times::acceptsgzip(header), accepted) << header;
}

}  // namespace
