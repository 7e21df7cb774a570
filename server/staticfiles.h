// The files of a directory served as they are (the game's web build and its
// help pages): the right Content-Type, caching that suits each file (an HTML
// page is checked again every time, a name that carries a content hash is kept
// a year, anything else a few minutes), a gzip copy for clients that take one
// (NAME.gz beside the file when it is there, otherwise made once in memory and
// kept while the file is unchanged), and never anything outside the directory:
// no "..", no dot files, no symbolic link that leads out.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace times {

struct FileAnswer {
    int status = 404;             // 200, 301, 304 or 404
    std::string contenttype;
    std::string cachecontrol;
    std::string etag;
    std::string location;         // for 301
    bool gzipped = false;         // Content-Encoding: gzip
    bool varies = false;          // Vary: Accept-Encoding
    int fd = -1;                  // the file to send (the taker closes it), or
    std::shared_ptr<const std::string> body;  // the bytes to send
    size_t size = 0;
};

class StaticFiles {
public:
    // Throws std::runtime_error when root is not a directory.
    explicit StaticFiles(const std::string& root);

    // `path` is the raw path below the mount point (still percent-encoded), as
    // in "index.html" or "help/" ; `requestpath` is the whole one, for redirects.
    FileAnswer answer(std::string_view path, std::string_view requestpath, bool gzip,
                      std::string_view ifnonematch);

private:
    struct Compressed {
        long long mtime;
        size_t size;
        std::shared_ptr<const std::string> bytes;  // null: not worth compressing
    };
    std::shared_ptr<const std::string> compressed(const std::string& file, long long mtime, size_t size, int fd);

    std::string root_;  // resolved, without a trailing slash
    std::mutex mutex_;
    std::map<std::string, Compressed> cache_;
    size_t cachedbytes_ = 0;
};

// The path below the root that a raw (percent-encoded) request path names, with
// "index.html" for a directory; "" when it may not be served: a "." or ".."
// piece, a dot file, an empty piece, a NUL or a backslash.
std::string servablepath(std::string_view raw);

const char* contenttypefor(std::string_view filename);
std::string cachecontrolfor(std::string_view filename);

}  // namespace times
