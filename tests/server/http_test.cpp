// The real server over HTTP on 127.0.0.1: the game's upload URL, the redirect,
// the page and the JSON telling the same story; what it refuses and why; how a
// request is framed on its connection, and how long a request and an idle
// connection may take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "httpclient.h"
#include "records/uploadvalues.h"
#include "server/query.h"
#include "serverprocess.h"
#include "sharedserver.h"

namespace {

using timestest::HttpConnection;
using timestest::Response;
using Clock = std::chrono::steady_clock;

// The name is percent-encoded, and a and b come from uploadvaluea and uploadvalueb over the same
// seconds and level. The tests use this to make uploads the server stores unless a limit turns
// them away.
std::string uploadpath(const std::string& name, int level, int seconds) {
    return "/cgi-bin/uploadtime.cgi?name=" + times::percentencode(name) +
           "&a=" + std::to_string(uploadvaluea(seconds, level)) +
           "&b=" + std::to_string(uploadvalueb(name.c_str(), seconds, level));
}

// mkdtemp fills in the XXXXXX in place and returns null on failure, so an empty string means no
// directory was made.
std::string tempdirectory() {
    char pattern[] = "/tmp/pixelsifter-http-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

// Uses the steady clock, so changes to the system time do not skew the measured seconds.
double secondssince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every Http test shares one server started with --rate-limit 0. The HttpLimits tests instead
// start their own servers with limits of 3 or 1.
class Http : public timestest::SharedServer {
protected:
    static void SetUpTestSuite() {
        // StartServer hands the callback a directory d and takes back the arguments, so the
        // database lives in d.
        StartServer("http", [](const std::string& d) {
            return std::vector<std::string>{"--database", "sqlite:" + d + "/times.db", "--rate-limit", "0"};
        });
    }
};

// Uploads, follows the redirect, then checks the page and the JSON against each other. The
// fragment is cut from Location before the GET, since a fragment is never sent to a server.
TEST_F(Http, UploadRedirectsToTheMarkedEntryAndPageAndJsonAgree) {
    Response upload = get("/cgi-bin/uploadtime.cgi?name=abc&a=5880004&b=4583");  // the worked example
    EXPECT_EQ(upload.status, 303);
    std::string location = upload.header("Location");
    EXPECT_EQ(location, "/?level=0&mark=abc&upload=added#mark");

    Response page = get(location.substr(0, location.find('#')));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    std::smatch row;
    // The row must be rank 1, with abc optionally wrapped in bdi, 100 seconds, and a ten-character
    // date in group 3.
    ASSERT_TRUE(std::regex_search(page.body, row,
                                  std::regex("<tr class=\"mark\" id=\"mark\"><td class=\"n\">1</td>"
                                             "<td[^>]*>(<bdi>)?abc(</bdi>)?</td><td class=\"n\">100</td>"
                                             "<td>([0-9-]{10})</td>")))
        << page.body;
    EXPECT_NE(page.body.find("enters the Beginner table with 100 seconds."), std::string::npos);

    Response json = get("/api/times?level=0");
    EXPECT_EQ(json.header("Content-Type"), "application/json");
    std::smatch item;
    ASSERT_TRUE(std::regex_match(json.body, item,
                                 std::regex("\\[\\{\"rank\":1,\"name\":\"abc\",\"seconds\":100,"
                                            "\"date\":\"([0-9-]{10})T[0-9:]{8}Z\"\\}\\]\n")))
        << json.body;
    // Group 1 of the JSON match is its date's YYYY-MM-DD, so the page and the API must agree on
    // the day.
    EXPECT_EQ(item[1], row[3]);

    // Slower, then faster: the table keeps the best.
    Response slower = get("/cgi-bin/uploadtime.cgi?name=abc&a=5871607&b=4589");
    EXPECT_EQ(slower.header("Location"), "/?level=0&mark=abc&upload=slower#mark");
    EXPECT_NE(get("/?level=0&mark=abc&upload=slower").body.find("stays at 100 seconds; the slower time is not entered"),
              std::string::npos);
    // The JSON is unchanged after the slower upload, so nothing was stored. A later 60-second
    // upload for the same name does replace the 100.
    EXPECT_EQ(get("/api/times?level=0").body, json.body);
    get(uploadpath("abc", 0, 60));
    EXPECT_NE(get("/api/times?level=0").body.find("\"seconds\":60"), std::string::npos);
}

TEST_F(Http, MarkupInANameIsShownAsText) {
    const std::string name = "<script>alert(1)</script>";
    EXPECT_EQ(get(uploadpath(name, 2, 400)).status, 303);
    std::string page = get("/?level=2&mark=" + times::percentencode(name) + "&upload=added").body;
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << page;
    EXPECT_NE(get("/api/times?level=2").body.find("\"name\":\"\\u003cscript\\u003ealert(1)"), std::string::npos);
    // A Latin-1 name (not UTF-8) shows as its characters.
    EXPECT_EQ(get(uploadpath("Ren\xE9", 2, 401)).status, 303);
    EXPECT_NE(get("/?level=2").body.find("Ren\xC3\xA9"), std::string::npos);
}

TEST_F(Http, RefusedUploadSaysWhyAndStoresNothing) {
    // Each URL pairs with a phrase its 400 body must contain. The 30 f's are one past the
    // 29-character limit the message names.
    const std::pair<std::string, const char*> forgeries[] = {
        {"/cgi-bin/uploadtime.cgi?name=forger&a=5880004&b=1", "b does not match"},
        {"/cgi-bin/uploadtime.cgi?name=forger&a=5880007&b=1", "does not encode"},
        {"/cgi-bin/uploadtime.cgi?name=" + std::string(30, 'f') + "&a=5880004&b=1", "longer than 29"},
        {"/cgi-bin/uploadtime.cgi?name=forger", "needs"},
    };
    for (const auto& [path, reason] : forgeries) {
        Response refused = get(path);
        EXPECT_EQ(refused.status, 400) << path;
        EXPECT_NE(refused.body.find(reason), std::string::npos) << refused.body;
    }
    // After the refusals, none of the three levels lists the name forger.
    for (int level = 0; level < 3; level++) {
        EXPECT_EQ(get("/api/times?level=" + std::to_string(level)).body.find("forger"), std::string::npos);
    }
}

TEST_F(Http, BadParametersAndUnknownPages) {
    // The limit is accepted at 0, which gives an empty array, and refused at 1001 or -1. A path
    // climbing out of the root gets 404, and so does /play/ when no --web-root is given.
    const std::pair<const char*, int> cases[] = {
        {"/?level=3", 400},          {"/?level=x", 400},
        {"/api/times", 400},         {"/api/times?level=0&limit=1001", 400},
        {"/api/times?level=0&limit=-1", 400}, {"/api/times?level=0&limit=0", 200},
        {"/cgi-bin/other.cgi", 404}, {"/../../etc/passwd", 404},
        {"/play/", 404},  // no web root given
    };
    for (const auto& [path, status] : cases) EXPECT_EQ(get(path).status, status) << path;
    EXPECT_EQ(get("/api/times?level=0&limit=0").body, "[]\n");
}

TEST_F(Http, OneConnectionCarriesRequestsInTurnAndHeadHasNoBody) {
    HttpConnection connection(server->port());
    ASSERT_TRUE(connection.connected());
    std::optional<Response> whole = connection.request("/");
    ASSERT_TRUE(whole);
    std::optional<Response> head = connection.request("/", {}, "HEAD");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    // HEAD must report the Content-Length of the full GET body while sending no body.
    EXPECT_EQ(head->header("Content-Length"), std::to_string(whole->body.size()));
    // Two requests in one write: two answers, in order, on the same connection.
    ASSERT_TRUE(connection.send("GET /api/times?level=9 HTTP/1.1\r\nHost: x\r\n\r\n"
                                "GET /api/times?level=0&limit=0 HTTP/1.1\r\nHost: x\r\n\r\n"));
    std::optional<Response> first = connection.read(5000);
    std::optional<Response> second = connection.read(5000);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, 400);
    EXPECT_EQ(second->status, 200);
    EXPECT_EQ(second->body, "[]\n");
}

TEST_F(Http, ARangeIsIgnoredAndTheWholeBodySent) {
    std::string whole = get("/?level=0").body;
    std::string ranges = "bytes=0-0";
    // Builds 500 one-byte ranges: 0-0, 2-2, 4-4 and so on. The answer must be the whole page with
    // status 200 and no Content-Range.
    for (int i = 1; i < 500; i++) ranges += "," + std::to_string(i * 2) + "-" + std::to_string(i * 2);
    Response ranged = get("/?level=0", {{"Range", ranges}});
    EXPECT_EQ(ranged.status, 200);
    EXPECT_EQ(ranged.body, whole);
    EXPECT_EQ(ranged.header("Content-Range"), "");
}

// Each head below is refused, or not a request at all; behind it on the same
// connection waits an upload that must never be read as a request of its own.
TEST_F(Http, ARefusedRequestIsAnsweredOnceAndItsConnectionClosed) {
    // A status of 0 accepts either a 400 or a close with nothing sent.
    struct Case {
        const char* what;
        std::string head;  // the smuggled upload follows
        int status;        // 0: a 400, or closed without an answer
    };
    // Each smuggled request carries a distinct name and a forwarded address. Were any read as a
    // request of its own, its name would show in the level 0 table checked after the loop.
    auto smuggled = [](int i) {
        return "GET " + uploadpath("smuggled" + std::to_string(i), 0, 77) +
               " HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 203.0.113.66\r\n\r\n";
    };
    std::string many;
    for (int i = 0; i < 100; i++) many += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    // In the first case, Content-Length equals the smuggled request's size, so a server honouring
    // it would take the upload as a body.
    const Case cases[] = {
        {"GET with a body", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(smuggled(0).size()) +
                                "\r\n\r\n", 400},
        {"GET chunked", "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"HEAD with Content-Length 0", "HEAD / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 400},
        {"POST", "POST /cgi-bin/uploadtime.cgi HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab", 405},
        {"malformed request line", "GET /  HTTP/1.1 x\r\nHost: x\r\n\r\n", 400},
        {"not HTTP at all", "\x01\x02 garbage\r\n\r\n", 0},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"head past the limit", "GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(40000, 'p') + "\r\n\r\n", 431},
        {"too many header lines", "GET / HTTP/1.1\r\nHost: x\r\n" + many + "\r\n", 431},
        {"request line past the limit", "GET /?" + std::string(20000, 'u') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
    };
    int i = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        HttpConnection connection(server->port());
        ASSERT_TRUE(connection.connected());
        connection.send(test.head + smuggled(i++));
        std::string said;
        EXPECT_TRUE(connection.closedwithin(3000, &said)) << "still open after: " << said.substr(0, 200);
        size_t answers = 0;
        // Counts status lines in everything received before the close; the connection must have
        // answered exactly once.
        for (size_t at = said.find("HTTP/1.1 "); at != std::string::npos; at = said.find("HTTP/1.1 ", at + 1)) {
            answers++;
        }
        // An empty reply passes only for a status-0 case, meaning the server closed without
        // answering.
        if (test.status == 0 && said.empty()) continue;
        EXPECT_EQ(answers, 1u) << said.substr(0, 400);
        int status = test.status ? test.status : 400;
        // rfind with position 0 only matches at the start, so this checks that the reply begins
        // with the expected status line.
        EXPECT_EQ(said.rfind("HTTP/1.1 " + std::to_string(status), 0), 0u) << said.substr(0, 200);
    }
    EXPECT_EQ(get("/api/times?level=0&limit=1000").body.find("smuggled"), std::string::npos);
    EXPECT_EQ(get("/").status, 200);
}

// Header lines are sent until send fails once the server has closed, or until 100000 lines.
// Afterwards the server must still answer a fresh GET.
TEST_F(Http, EndlessHeadersAreCutOff) {
    HttpConnection flood(server->port());
    ASSERT_TRUE(flood.connected());
    flood.send("GET / HTTP/1.1\r\nHost: x\r\n");
    int lines = 0;
    while (lines < 100000 && flood.send("X-Filler-" + std::to_string(lines) + ": " + std::string(40, 'a') + "\r\n")) {
        lines++;
    }
    EXPECT_LT(lines, 100000) << "the server read 4 MB of headers";
    EXPECT_EQ(get("/").status, 200);
}

// The server's limits on time, shortened so the test is quick: the behaviour
// is the same at the default 10 s deadline and 5 s idle time.
class HttpTimes : public timestest::SharedServer {
protected:
    // The same server options as Http, plus a 2 s request deadline and a 1 s idle timeout.
    static void SetUpTestSuite() {
        StartServer("http", [](const std::string& d) {
            return std::vector<std::string>{"--database", "sqlite:" + d + "/times.db", "--rate-limit", "0",
                                            "--request-deadline", "2", "--idle-timeout", "1"};
        });
    }
};

// Sends `text` a byte at a time, `pause` apart; stops when the server closes.
// Returns the seconds from the first byte to the close (or to the last byte).
double trickle(HttpConnection& connection, const std::string& text, std::chrono::milliseconds pause,
               bool* closed) {
    // Waiting for a close up to pause after each byte is itself the pause between bytes. A failed
    // send or a close within that wait both count as closed.
    auto start = Clock::now();
    *closed = false;
    for (char c : text) {
        if (!connection.send(std::string(1, c)) || connection.closedwithin(static_cast<int>(pause.count()))) {
            *closed = true;
            break;
        }
    }
    return secondssince(start);
}

// The bounds allow 0.2 s of slack before the 2 s deadline and a wide margin after it.
TEST_F(HttpTimes, ATrickledRequestIsCutAtTheDeadlineFromItsFirstByte) {
    HttpConnection slow(server->port());
    ASSERT_TRUE(slow.connected());
    bool closed = false;
    // 60 bytes a third of a second apart would take 20 s; each byte keeps the
    // connection from being idle, so only the deadline can end it.
    double seconds = trickle(slow, "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(60, 's'),
                             std::chrono::milliseconds(300), &closed);
    EXPECT_TRUE(closed);
    EXPECT_GE(seconds, 1.8);
    EXPECT_LE(seconds, 5.0);
}

// Each round trickles 4 bytes 300 ms apart, about 1.2 s, sends the rest at once, reads the answer
// and pauses 300 ms. Two rounds exceed 2 s in total, so each request must get its own deadline
// rather than one per connection.
TEST_F(HttpTimes, ASlowRequestWithinTheDeadlineIsAnsweredAndTheNextGetsItsOwnDeadline) {
    HttpConnection client(server->port());
    ASSERT_TRUE(client.connected());
    auto start = Clock::now();
    const std::string request = "GET /api/times?level=0 HTTP/1.1\r\nHost: x\r\n\r\n";
    for (int round = 0; round < 2; round++) {
        // About 1.2 s per request; together past the 2 s deadline.
        bool closed = false;
        trickle(client, request.substr(0, 4), std::chrono::milliseconds(300), &closed);
        ASSERT_FALSE(closed) << "round " << round;
        ASSERT_TRUE(client.send(request.substr(4)));
        std::optional<Response> answer = client.read(3000);
        ASSERT_TRUE(answer) << "round " << round;
        EXPECT_EQ(answer->status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_GT(secondssince(start), 2.0);
}

// The idle connection never sends, and afteranswer sends once and then goes quiet. Busy asks every
// 500 ms for 3 s, and each of its six requests must be answered. By then both quiet connections
// must have been closed under the 1 s idle timeout.
TEST_F(HttpTimes, AnIdleConnectionIsClosedOneInUseIsNot) {
    HttpConnection idle(server->port());
    HttpConnection afteranswer(server->port());
    HttpConnection busy(server->port());
    ASSERT_TRUE(idle.connected() && afteranswer.connected() && busy.connected());
    ASSERT_TRUE(afteranswer.request("/api/times?level=1"));
    auto start = Clock::now();
    // The busy one asks every half second for 3 s, three times the idle time.
    for (int i = 0; i < 6; i++) {
        std::optional<Response> answer = busy.request("/api/times?level=1");
        ASSERT_TRUE(answer) << "request " << i << " on a connection in use";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_GE(secondssince(start), 3.0);
    EXPECT_TRUE(idle.closedwithin(0));
    EXPECT_TRUE(afteranswer.closedwithin(0));
}

// With --rate-limit 3, the fourth upload on one connection gets 429 with Retry-After 60 and is not
// stored. Page requests still get 200.
TEST(HttpLimits, UploadsPastTheRateLimitAreRefusedPagesAreNot) {
    std::string directory = tempdirectory();
    {
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db", "--rate-limit", "3"});
        ASSERT_TRUE(server.started()) << server.banner();
        HttpConnection client(server.port());
        for (int i = 0; i < 3; i++) {
            std::optional<Response> result = client.request(uploadpath("rl" + std::to_string(i), 0, 100));
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 303);
        }
        std::optional<Response> refused = client.request(uploadpath("rl3", 0, 100));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429);
        EXPECT_EQ(refused->header("Retry-After"), "60");
        EXPECT_EQ(client.request("/api/times?level=0")->body.find("rl3"), std::string::npos);
        EXPECT_EQ(client.request("/")->status, 200);
    }
    std::system(("rm -rf " + directory).c_str());
}

TEST(HttpLimits, BehindAProxyTheLimitCountsTheAddressTheProxyAdded) {
    std::string directory = tempdirectory();
    // Each row: the X-Forwarded-For a request arrives with, and the answer.
    const std::vector<std::pair<const char*, int>> behindproxy = {
        {"203.0.113.5", 303},
        {"203.0.113.5", 429},
        {"198.51.100.7", 303},
        {"10.9.9.9, 203.0.113.5", 429},  // what the client wrote comes first
        {"", 303},                         // none: the proxy's own address
        {"not-an-address", 429},           // nonsense counts as the proxy's own address
    };
    const std::vector<std::pair<const char*, int>> direct = {
        {"203.0.113.5", 303},
        {"198.51.100.7", 429},  // not trusted without --behind-proxy
    };
    for (bool trusted : {true, false}) {
        std::vector<std::string> arguments = {"--database", "sqlite:" + directory + "/times.db", "--rate-limit", "1"};
        if (trusted) arguments.push_back("--behind-proxy");
        timestest::ServerProcess server(arguments);
        ASSERT_TRUE(server.started()) << server.banner();
        HttpConnection client(server.port());
        int i = 0;
        for (const auto& [forwarded, status] : trusted ? behindproxy : direct) {
            timestest::HeaderLines headers;
            // An empty row sends no X-Forwarded-For at all.
            if (*forwarded) headers.emplace_back("X-Forwarded-For", forwarded);
            std::optional<Response> result =
                client.request(uploadpath("proxied" + std::to_string(trusted) + std::to_string(i++), 0, 100), headers);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, status) << (trusted ? "behind a proxy: " : "direct: ") << forwarded;
        }
    }
    std::system(("rm -rf " + directory).c_str());
}

// The upload hidden behind a head padded past the limit, with an address of
// its own: under --behind-proxy it would be counted against that address.
TEST(HttpLimits, AnUploadSmuggledPastTheHeadLimitIsNeitherStoredNorCounted) {
    std::string directory = tempdirectory();
    {
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db", "--rate-limit", "1",
                                         "--behind-proxy"});
        ASSERT_TRUE(server.started()) << server.banner();
        HttpConnection attacker(server.port());
        attacker.send("GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(33 * 1024, 'p') + "\r\n\r\nGET " +
                      uploadpath("hidden", 0, 50) + " HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 203.0.113.9\r\n\r\n");
        std::string said;
        EXPECT_TRUE(attacker.closedwithin(3000, &said));
        EXPECT_EQ(said.rfind("HTTP/1.1 431", 0), 0u) << said.substr(0, 200);
        std::optional<Response> honest =
            timestest::fetch(server.port(), uploadpath("honest", 0, 60), {{"X-Forwarded-For", "203.0.113.9"}});
        ASSERT_TRUE(honest);
        EXPECT_EQ(honest->status, 303) << "the forged address's upload was counted";
        std::optional<Response> table = timestest::fetch(server.port(), "/api/times?level=0");
        ASSERT_TRUE(table);
        EXPECT_EQ(table->body.find("hidden"), std::string::npos);
    }
    std::system(("rm -rf " + directory).c_str());
}

// Each case adds its faulty arguments after a valid --database and logs to a file. The server must
// not start, and the log must contain the expected message. kill9 leaves no process behind, and
// unlinking the log keeps each case's text separate.
TEST(HttpLimits, StartupMistakesAreReportedAndTheServerDoesNotStart) {
    std::string directory = tempdirectory();
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--database", "oracle:x"}, "unknown database"},
        {{"--rate-limit", "lots"}, "--rate-limit needs a whole number"},
        {{"--database", "sqlite:/nonexistent-directory/x.db"}, "/nonexistent-directory/x.db"},
        {{"--threads"}, "--threads needs a value"},
        {{"--sqlite-sync", "sometimes"}, "--sqlite-sync is full or normal"},
        {{"--listen", "nohost"}, "--listen needs HOST:PORT"},
        {{"--max-connections-per-address", "-1"}, "--max-connections-per-address needs a whole number"},
        {{"--request-deadline", "0"}, "--request-deadline needs at least 1"},
        {{"--web-root", "/nonexistent-directory"}, "'/nonexistent-directory' is not a directory"},
    };
    for (const auto& [arguments, message] : cases) {
        std::string log = directory + "/log";
        std::vector<std::string> all = {"--database", "sqlite:" + directory + "/times.db"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        timestest::ServerProcess server(all, log);
        EXPECT_FALSE(server.started());
        server.kill9();
        std::ifstream file(log);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(message), std::string::npos) << text;
        unlink(log.c_str());
    }
    std::system(("rm -rf " + directory).c_str());
}

}  // namespace
