// Which request paths name a file under the web root, and how each kind of
// file is typed and cached.
#include <gtest/gtest.h>

#include "server/staticfiles.h"

namespace {

// servablepath returns a path relative to the web root, or an empty string to refuse the request.
// The cases show that an empty path or one ending in a slash maps to index.html, and that percent
// escapes are decoded before the path is checked. It refuses any parent or dot segment, any
// doubled slash, any absolute path, any hidden name, a NUL byte and a backslash, whether each is
// written plainly or as an escape.
TEST(StaticFiles, PathsBelowTheRoot) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "index.html"},
        {"help/", "help/index.html"},
        {"game.js", "game.js"},
        {"help/page%20one.html", "help/page one.html"},
        {"a/b/c.png", "a/b/c.png"},
        {"..", ""},
        {"../times.db", ""},
        {"%2e%2e/times.db", ""},
        {"help/%2E%2E/%2e%2e/x", ""},
        {"./game.js", ""},
        {"help//game.js", ""},
        {"/etc/passwd", ""},
        {"%2fetc%2fpasswd", ""},
        {".htpasswd", ""},
        {"help/.git/config", ""},
        {"game.js%00.png", ""},
        {"..%5c..%5ctimes.db", ""},
    };
    for (const auto& [raw, path] : cases) EXPECT_EQ(times::servablepath(raw), path) << raw;
}

// A name gets the long, immutable caching only when the piece after its last dot, dash or
// underscore, before the extension, is all hex: eight or sixteen hex digits pass, while seven
// digits or a non-hex letter fall back to 300 seconds. HTML is always no-cache, and an unknown
// extension is typed application/octet-stream.
TEST(StaticFiles, TypeAndCachingByName) {
    struct Case {
        const char* name;
        const char* type;
        const char* cache;
    };
    const Case cases[] = {
        {"index.html", "text/html; charset=utf-8", "no-cache"},
        {"help/page.htm", "text/html; charset=utf-8", "no-cache"},
        {"pixelsifter.js", "text/javascript; charset=utf-8", "public, max-age=300"},
        {"pixelsifter.wasm", "application/wasm", "public, max-age=300"},
        {"pixelsifter.data", "application/octet-stream", "public, max-age=300"},
        {"pixelsifter.3f2a9c1b.js", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable"},
        {"pixelsifter-0123456789abcdef.wasm", "application/wasm", "public, max-age=31536000, immutable"},
        {"tiles_deadbeef.png", "image/png", "public, max-age=31536000, immutable"},
        {"v12345678.css", "text/css; charset=utf-8", "public, max-age=300"},  // not all hex
        {"2026-12-13.txt", "text/plain; charset=utf-8", "public, max-age=300"},
        {"abc1234.svg", "image/svg+xml", "public, max-age=300"},  // 7 digits: too short
        {"manifest.json", "application/json", "public, max-age=300"},
        {"README", "application/octet-stream", "public, max-age=300"},
    };
    for (const Case& test : cases) {
        // EXPECT_STREQ compares the characters of the returned C string, not its address.
        EXPECT_STREQ(times::contenttypefor(test.name), test.type) << test.name;
        EXPECT_EQ(times::cachecontrolfor(test.name), test.cache) << test.name;
    }
}

}  // namespace
