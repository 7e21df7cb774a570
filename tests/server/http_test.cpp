// The real server over HTTP on 127.0.0.1: the game's upload URL, the redirect,
// the page and the JSON telling the same story; what it refuses and why.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "records/uploadvalues.h"
#include "server/query.h"
#include "serverprocess.h"

namespace {

std::string uploadpath(const std::string& name, int level, int seconds) {
    return "/cgi-bin/uploadtime.cgi?name=" + times::percentencode(name) +
           "&a=" + std::to_string(uploadvaluea(seconds, level)) +
           "&b=" + std::to_string(uploadvalueb(name.c_str(), seconds, level));
}

std::string tempdirectory() {
    char pattern[] = "/tmp/pixelsifter-http-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

class Http : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = new std::string(tempdirectory());
        server = new timestest::ServerProcess({"--database", "sqlite:" + *directory + "/times.db",
                                               "--rate-limit", "0"});
    }
    static void TearDownTestSuite() {
        delete server;
        std::system(("rm -rf " + *directory).c_str());
        delete directory;
    }
    void SetUp() override {
        ASSERT_TRUE(server->started()) << server->banner();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }

    httplib::Result get(const std::string& path) {
        httplib::Result result = client->Get(path.c_str());
        EXPECT_TRUE(result) << path << ": " << httplib::to_string(result.error());
        return result;
    }

    static std::string* directory;
    static timestest::ServerProcess* server;
    std::unique_ptr<httplib::Client> client;
};

std::string* Http::directory = nullptr;
timestest::ServerProcess* Http::server = nullptr;

TEST_F(Http, UploadRedirectsToTheMarkedEntryAndPageAndJsonAgree) {
    auto upload = get("/cgi-bin/uploadtime.cgi?name=abc&a=5880004&b=4583");  // the worked example
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 303);
    std::string location = upload->get_header_value("Location");
    EXPECT_EQ(location, "/?level=0&mark=abc&upload=added#mark");

    auto page = get(location.substr(0, location.find('#')));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    std::smatch row;
    ASSERT_TRUE(std::regex_search(page->body, row,
                                  std::regex("<tr class=\"mark\" id=\"mark\"><td class=\"n\">1</td>"
                                             "<td>abc</td><td class=\"n\">100</td><td>([0-9-]{10})</td>")))
        << page->body;
    EXPECT_NE(page->body.find("abc enters the Beginner table with 100 seconds."), std::string::npos);

    auto json = get("/api/times?level=0");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->get_header_value("Content-Type"), "application/json");
    std::smatch item;
    ASSERT_TRUE(std::regex_match(json->body, item,
                                 std::regex("\\[\\{\"rank\":1,\"name\":\"abc\",\"seconds\":100,"
                                            "\"date\":\"([0-9-]{10})T[0-9:]{8}Z\"\\}\\]\n")))
        << json->body;
    EXPECT_EQ(item[1], row[1]);

    // Slower, then faster: the table keeps the best.
    auto slower = get("/cgi-bin/uploadtime.cgi?name=abc&a=5871607&b=4589");
    ASSERT_TRUE(slower);
    EXPECT_EQ(slower->get_header_value("Location"), "/?level=0&mark=abc&upload=slower#mark");
    auto slowerpage = get("/?level=0&mark=abc&upload=slower");
    EXPECT_NE(slowerpage->body.find("stays at 100 seconds; the slower time is not entered"),
              std::string::npos);
    EXPECT_EQ(get("/api/times?level=0")->body, json->body);
    get(uploadpath("abc", 0, 60));
    EXPECT_NE(get("/api/times?level=0")->body.find("\"seconds\":60"), std::string::npos);
}

TEST_F(Http, ReloadingTheUploadChangesNothing) {
    std::string path = uploadpath("reloader", 1, 250);
    EXPECT_EQ(get(path)->status, 303);
    std::string before = get("/api/times?level=1")->body;
    sleep(1);  // a second write would show as a later date
    auto again = get(path);
    EXPECT_EQ(again->status, 303);
    EXPECT_EQ(again->get_header_value("Location"), "/?level=1&mark=reloader&upload=same#mark");
    EXPECT_EQ(get("/api/times?level=1")->body, before);
}

TEST_F(Http, MarkupInANameIsShownAsText) {
    const std::string name = "<script>alert(1)</script>";
    EXPECT_EQ(get(uploadpath(name, 2, 400))->status, 303);
    std::string page = get("/?level=2&mark=" + times::percentencode(name) + "&upload=added")->body;
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos) << page;
    EXPECT_NE(get("/api/times?level=2")->body.find("\"name\":\"\\u003cscript\\u003ealert(1)"),
              std::string::npos);
    // A Latin-1 name (not UTF-8) shows as its characters.
    EXPECT_EQ(get(uploadpath("Ren\xE9", 2, 401))->status, 303);
    EXPECT_NE(get("/?level=2")->body.find("<td>Ren\xC3\xA9</td>"), std::string::npos);
}

TEST_F(Http, RefusedUploadSaysWhyAndStoresNothing) {
    const std::pair<std::string, const char*> forgeries[] = {
        {"/cgi-bin/uploadtime.cgi?name=forger&a=5880004&b=1", "b does not match"},
        {"/cgi-bin/uploadtime.cgi?name=forger&a=5880007&b=1", "does not encode"},
        {"/cgi-bin/uploadtime.cgi?name=" + std::string(30, 'f') + "&a=5880004&b=1", "longer than 29"},
        {"/cgi-bin/uploadtime.cgi?name=forger", "needs"},
    };
    for (const auto& [path, reason] : forgeries) {
        auto refused = get(path);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << path;
        EXPECT_NE(refused->body.find(reason), std::string::npos) << refused->body;
    }
    for (int level = 0; level < 3; level++) {
        EXPECT_EQ(get("/api/times?level=" + std::to_string(level))->body.find("forger"), std::string::npos);
    }
}

TEST_F(Http, BadParametersAndUnknownPages) {
    const std::pair<const char*, int> cases[] = {
        {"/?level=3", 400},          {"/?level=x", 400},
        {"/api/times", 400},         {"/api/times?level=0&limit=1001", 400},
        {"/api/times?level=0&limit=-1", 400}, {"/api/times?level=0&limit=0", 200},
        {"/cgi-bin/other.cgi", 404}, {"/../../etc/passwd", 404},
    };
    for (const auto& [path, status] : cases) {
        auto result = get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << path;
    }
    EXPECT_EQ(get("/api/times?level=0&limit=0")->body, "[]\n");
}

TEST_F(Http, OversizedRequestsAreRefused) {
    EXPECT_EQ(get("/?pad=" + std::string(9000, 'x'))->status, 414);
    httplib::Headers many;
    for (int i = 0; i < 100; i++) many.emplace("X-Filler-" + std::to_string(i), "1");
    auto headers = client->Get("/", many);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->status, 431);
    auto body = client->Post("/cgi-bin/uploadtime.cgi", std::string(4096, 'x'), "text/plain");
    ASSERT_TRUE(body);
    EXPECT_GE(body->status, 400);
    // And the server is still there.
    EXPECT_EQ(get("/")->status, 200);
}

// A raw connection, for clients that do not play by the rules.
class RawClient {
public:
    explicit RawClient(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{5, 0};  // a send the server never takes fails, not hangs
        setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(socket_); }
    bool connected() const { return connected_; }
    bool send(const std::string& text) {
        return ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Whatever the server says (or "" when it just closes) within the time.
    bool answer(int milliseconds, std::string* said) {
        pollfd ready{socket_, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) <= 0) return false;
        char buffer[512];
        ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
        *said = got > 0 ? std::string(buffer, got) : "";
        return true;
    }

private:
    int socket_;
    bool connected_ = false;
};

TEST_F(Http, EndlessHeadersAreCutOff) {
    RawClient flood(server->port());
    ASSERT_TRUE(flood.connected());
    flood.send("GET / HTTP/1.1\r\nHost: x\r\n");
    int lines = 0;
    while (lines < 100000 && flood.send("X-Filler-" + std::to_string(lines) + ": " + std::string(40, 'a') + "\r\n")) {
        lines++;
    }
    EXPECT_LT(lines, 100000) << "the server read 4 MB of headers";
    EXPECT_EQ(get("/")->status, 200);
}

TEST_F(Http, ATrickledRequestIsCutOffAfterTenSeconds) {
    RawClient slow(server->port());
    ASSERT_TRUE(slow.connected());
    ASSERT_TRUE(slow.send("GET / HTTP/1.1\r\n"));
    auto start = std::chrono::steady_clock::now();
    std::string said;
    bool answered = false;
    for (int i = 0; i < 30 && !answered; i++) {  // a byte a second, at most 30 s
        slow.send("X");
        answered = slow.answer(1000, &said);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(said.empty() || said.rfind("HTTP/1.1 400", 0) == 0) << said;
    EXPECT_GE(seconds, 9.0);
    EXPECT_LE(seconds, 15.0);
}

TEST(HttpLimits, UploadsPastTheRateLimitAreRefusedPagesAreNot) {
    std::string directory = tempdirectory();
    {
        timestest::ServerProcess server({"--database", "sqlite:" + directory + "/times.db",
                                         "--rate-limit", "3"});
        ASSERT_TRUE(server.started()) << server.banner();
        httplib::Client client("127.0.0.1", server.port());
        for (int i = 0; i < 3; i++) {
            auto result = client.Get(uploadpath("rl" + std::to_string(i), 0, 100).c_str());
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 303);
        }
        auto refused = client.Get(uploadpath("rl3", 0, 100).c_str());
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429);
        EXPECT_EQ(refused->get_header_value("Retry-After"), "60");
        EXPECT_EQ(client.Get("/api/times?level=0")->body.find("rl3"), std::string::npos);
        EXPECT_EQ(client.Get("/")->status, 200);
    }
    std::system(("rm -rf " + directory).c_str());
}

TEST(HttpLimits, BehindAProxyTheLimitCountsTheAddressTheProxyAdded) {
    std::string directory = tempdirectory();
    // Each row: the X-Forwarded-For a request arrives with, and the answer.
    const std::pair<const char*, int> behindproxy[] = {
        {"203.0.113.5", 303},
        {"203.0.113.5", 429},
        {"198.51.100.7", 303},
        {"10.9.9.9, 203.0.113.5", 429},  // what the client wrote comes first
        {"", 303},                         // none: the proxy's own address
    };
    const std::pair<const char*, int> direct[] = {
        {"203.0.113.5", 303},
        {"198.51.100.7", 429},  // not trusted without --behind-proxy
    };
    for (bool trusted : {true, false}) {
        std::vector<std::string> arguments = {"--database", "sqlite:" + directory + "/times.db",
                                              "--rate-limit", "1"};
        if (trusted) arguments.push_back("--behind-proxy");
        timestest::ServerProcess server(arguments);
        ASSERT_TRUE(server.started()) << server.banner();
        httplib::Client client("127.0.0.1", server.port());
        int i = 0;
        for (const auto& [forwarded, status] : trusted ? std::vector(std::begin(behindproxy), std::end(behindproxy))
                                                       : std::vector(std::begin(direct), std::end(direct))) {
            httplib::Headers headers;
            if (*forwarded) headers.emplace("X-Forwarded-For", forwarded);
            std::string path = uploadpath("proxied" + std::to_string(trusted) + std::to_string(i++), 0, 100);
            auto result = client.Get(path.c_str(), headers);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, status) << (trusted ? "behind a proxy: " : "direct: ") << forwarded;
        }
    }
    std::system(("rm -rf " + directory).c_str());
}

TEST(HttpLimits, StartupMistakesAreReportedAndTheServerDoesNotStart) {
    std::string directory = tempdirectory();
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--database", "oracle:x"}, "unknown database"},
        {{"--rate-limit", "lots"}, "--rate-limit needs a whole number"},
        {{"--database", "sqlite:/nonexistent-directory/x.db"}, "cannot open the SQLite database"},
        {{"--threads"}, "--threads needs a value"},
        {{"--sqlite-sync", "sometimes"}, "--sqlite-sync is full or normal"},
        {{"--listen", "nohost"}, "--listen needs HOST:PORT"},
    };
    for (const auto& [arguments, message] : cases) {
        std::string log = directory + "/log";
        timestest::ServerProcess server(arguments, log);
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
