// The game's web build served by the real server from --web-root at /play/:
// types, caching, gzip, and nothing outside the directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "httpclient.h"
#include "serverprocess.h"
#include "sharedserver.h"

namespace {

using timestest::Response;

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next step.
void writefile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// windowBits 15 + 16 makes zlib accept only gzip-wrapped data. The single inflate with Z_FINISH
// must reach the stream's end. Anything else returns "<not gzip>", a marker that no expected body
// here equals.
std::string gunzip(const std::string& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return "<not gzip>";
    // 1 MiB (1,048,576 bytes) of room, far more than any body these tests unpack.
    std::string output(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    int result = inflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? output : "<not gzip>";
}

// One server for the whole suite, started on a directory that the setup lambda fills. The lambda
// returns the server's command-line arguments.
class WebRoot : public timestest::SharedServer {
protected:
    // Runs once for the suite, so every test sees the same files and server.
    static void SetUpTestSuite() {
        StartServer("webroot", [](const std::string& d) {
            // The served directory, and beside it what must stay private.
            mkdir((d + "/web").c_str(), 0755);
            // A subdirectory with its own index.html, used for index lookup and for the redirect
            // that adds the slash.
            mkdir((d + "/web/help").c_str(), 0755);
            writefile(d + "/secret.txt", "not for the web");
            writefile(d + "/web/index.html", "<!DOCTYPE html><title>Play</title>" + std::string(2000, ' ') + "game");
            // 4013 bytes, almost all ';', so gzip packs it to well under a quarter of its size.
            writefile(d + "/web/pixelsifter.js", "var game = 1;" + std::string(4000, ';'));
            // The header literal holds NUL bytes, so its length is given as 8. 8 + 3000 = 3008 is
            // the size checked in the first test.
            writefile(d + "/web/pixelsifter.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(3000, 'w'));
            // The hash-like part of this name is what earns the immutable, one-year caching case.
            writefile(d + "/web/pixelsifter.0123abcd.css", "body{}");
            writefile(d + "/web/help/index.html", "<p>help</p>");
            writefile(d + "/web/tiles.png", "\x89PNG");
            // Its plain text differs from the .gz beside it, so a test can tell which copy was
            // served.
            writefile(d + "/web/prepacked.json", "{\"plain\":true}");
            writefile(d + "/web/.hidden", "dot file");
            // escape.txt leads out of the root and must be refused. alias.png stays inside and
            // must be served.
            symlink((d + "/secret.txt").c_str(), (d + "/web/escape.txt").c_str());
            symlink((d + "/web/tiles.png").c_str(), (d + "/web/alias.png").c_str());
            std::system(("printf '{\"packed\":true}' | gzip -c > " + d + "/web/prepacked.json.gz").c_str());
            return std::vector<std::string>{"--database", "sqlite:" + d + "/times.sqlite", "--web-root", d + "/web"};
        });
    }
};

// No Accept-Encoding is sent, so every case must come back unencoded.
TEST_F(WebRoot, FilesComeWithTheirTypeAndCaching) {
    struct Case {
        const char* path;
        const char* type;
        const char* cache;
        std::string starts;  // the body's first bytes
    };
    const Case cases[] = {
        {"/play/", "text/html; charset=utf-8", "no-cache", "<!DOCTYPE html><title>Play"},
        {"/play/index.html", "text/html; charset=utf-8", "no-cache", "<!DOCTYPE html><title>Play"},
        {"/play/pixelsifter.js", "text/javascript; charset=utf-8", "public, max-age=300", "var game"},
        {"/play/pixelsifter.wasm", "application/wasm", "public, max-age=300", std::string("\0asm", 4)},
        {"/play/pixelsifter.0123abcd.css", "text/css; charset=utf-8", "public, max-age=31536000, immutable", "body{}"},
        {"/play/tiles.png", "image/png", "public, max-age=300", "\x89PNG"},
        {"/play/alias.png", "image/png", "public, max-age=300", "\x89PNG"},  // a link inside the root
        {"/play/help/", "text/html; charset=utf-8", "no-cache", "<p>help</p>"},
        {"/play/pixel%73ifter.js", "text/javascript; charset=utf-8", "public, max-age=300", "var game"},
    };
    for (const Case& test : cases) {
        Response answer = get(test.path);
        EXPECT_EQ(answer.status, 200) << test.path;
        EXPECT_EQ(answer.header("Content-Type"), test.type) << test.path;
        EXPECT_EQ(answer.header("Cache-Control"), test.cache) << test.path;
        EXPECT_EQ(answer.header("Content-Encoding"), "") << test.path;
        // rfind at position 0 matches only at the start, making this a prefix check.
        EXPECT_EQ(answer.body.rfind(test.starts, 0), 0u) << test.path;
    }
    Response wasm = get("/play/pixelsifter.wasm");
    EXPECT_EQ(wasm.body.size(), 3008u);
}

// Each path must get 404 and must not leak secret.txt's text. The list covers dot segments,
// percent-encoded dots, slashes and NUL, a link out of the root, a dot file and a missing file.
TEST_F(WebRoot, NothingOutsideTheDirectoryNorHidden) {
    const char* refused[] = {
        "/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/help/../../secret.txt", "/play/escape.txt",
        "/play/.hidden", "/play/missing.js", "/play//etc/passwd", "/play/%2fetc%2fpasswd", "/play/help%00.js",
        "/play/help/..%2f..%2fsecret.txt",
    };
    for (const char* path : refused) {
        Response answer = get(path);
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(answer.body.find("not for the web"), std::string::npos) << path;
    }
}

// A directory named without its trailing slash answers 301, with the slash added in Location.
TEST_F(WebRoot, DirectoriesWithoutTheirSlashAreRedirected) {
    const std::pair<const char*, const char*> cases[] = {{"/play", "/play/"}, {"/play/help", "/play/help/"}};
    for (const auto& [path, location] : cases) {
        Response answer = get(path);
        EXPECT_EQ(answer.status, 301) << path;
        EXPECT_EQ(answer.header("Location"), location) << path;
    }
}

TEST_F(WebRoot, GzipForClientsThatTakeItAndAPackedCopyWhenThereIsOne) {
    std::string plain = get("/play/pixelsifter.js").body;
    Response packed = get("/play/pixelsifter.js", {{"Accept-Encoding", "gzip, deflate, br"}});
    EXPECT_EQ(packed.header("Content-Encoding"), "gzip");
    EXPECT_EQ(packed.header("Vary"), "Accept-Encoding");
    EXPECT_LT(packed.body.size(), plain.size() / 4);
    EXPECT_EQ(gunzip(packed.body), plain);
    // Again: the same bytes from memory.
    EXPECT_EQ(get("/play/pixelsifter.js", {{"Accept-Encoding", "gzip"}}).body, packed.body);
    // Refused with q=0: as it is.
    EXPECT_EQ(get("/play/pixelsifter.js", {{"Accept-Encoding", "gzip;q=0"}}).header("Content-Encoding"), "");
    // NAME.gz beside the file is what gzip clients get.
    Response prepacked = get("/play/prepacked.json", {{"Accept-Encoding", "gzip"}});
    // The served .gz copy still carries the plain file's type.
    EXPECT_EQ(prepacked.header("Content-Type"), "application/json");
    EXPECT_EQ(gunzip(prepacked.body), "{\"packed\":true}");
    EXPECT_EQ(get("/play/prepacked.json").body, "{\"plain\":true}");
    // A PNG is not packed again.
    EXPECT_EQ(get("/play/tiles.png", {{"Accept-Encoding", "gzip"}}).header("Content-Encoding"), "");
}

// The ETag from a full answer, sent back as If-None-Match, must give 304 with no body.
TEST_F(WebRoot, AnUnchangedFileIsNotSentAgainAndHeadSendsNoBody) {
    Response first = get("/play/pixelsifter.wasm");
    std::string tag = first.header("ETag");
    ASSERT_FALSE(tag.empty());
    Response again = get("/play/pixelsifter.wasm", {{"If-None-Match", tag}});
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    // A separate connection, so that HEAD and a second request go over the same socket.
    timestest::HttpConnection connection(server->port());
    std::optional<Response> head = connection.request("/play/pixelsifter.wasm", {}, "HEAD");
    ASSERT_TRUE(head);
    // HEAD reports the full body's length while sending none.
    EXPECT_EQ(head->header("Content-Length"), std::to_string(first.body.size()));
    // The connection goes on after the bodiless answer.
    std::optional<Response> next = connection.request("/play/tiles.png");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, "\x89PNG");
}

TEST_F(WebRoot, TheTablePageLinksToTheGame) {
    EXPECT_NE(get("/").body.find("href=\"/play/\""), std::string::npos);
}

}  // namespace
