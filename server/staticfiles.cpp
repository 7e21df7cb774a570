/*
 * Serves files below one root directory and chooses the answer for each request. A request path is
 * percent-decoded and refused if any piece is empty or starts with a dot. The resolved path must
 * lie under the resolved root, and it is opened without following a final link. Content type,
 * cache policy and an ETag built from size and nanosecond mtime come next, and a matching
 * If-None-Match ends in 304. A gzip body comes from a NAME.gz beside the file, otherwise from a
 * compressed copy kept in cache_ under mutex_, with cachedbytes_ holding the total size of those
 * copies.
 */
#include "server/staticfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "server/query.h"

namespace times {

namespace {

// Files above 16 MiB are never read for compression; compressed() returns null and the plain file
// is sent.
constexpr size_t kLargestCompressed = 16 * 1024 * 1024;  // a file past this goes as it is
// A compressed copy that would push the total past this is still returned but not kept, so the
// next request compresses that file again.
constexpr size_t kMostCachedBytes = 48 * 1024 * 1024;     // all compressed copies together

// Text after the last dot of the last path piece, e.g. "js/app.min.js" gives "js", while "README"
// and "v1.2/README" give "".
std::string_view extension(std::string_view filename) {
    size_t slash = filename.rfind('/');
    std::string_view base = slash == std::string_view::npos ? filename : filename.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
}

// Exact, case-sensitive match on the extension, so "INDEX.HTML" is never compressed.
bool compressible(std::string_view filename) {
    std::string_view kind = extension(filename);
    for (const char* text : {"html", "htm", "js", "mjs", "css", "svg", "json", "txt", "wasm", "data", "map", "xml",
                             "ico", "hhc", "hhk"}) {
        if (kind == text) return true;
    }
    return false;
}

// A piece of the name between dots, dashes or underscores of 8 or more hex
// digits: a build that names its files by their content never changes a file
// under one name.
bool carrieshash(std::string_view filename) {
    size_t slash = filename.rfind('/');
    std::string_view base = slash == std::string_view::npos ? filename : filename.substr(slash + 1);
    size_t start = 0;
    while (start < base.size()) {
        size_t end = base.find_first_of(".-_", start);
        if (end == std::string_view::npos) end = base.size();
        std::string_view piece = base.substr(start, end - start);
        // Only lowercase hex counts: "app.3f9a2c1b.js" splits into "app", "3f9a2c1b" and "js", and
        // the second piece matches, but "APP.3F9A2C1B.JS" does not.
        if (piece.size() >= 8 && piece.find_first_not_of("0123456789abcdef") == std::string_view::npos) return true;
        // After the last piece, end is base.size(), so start passes the size and the loop ends.
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string servablepath(std::string_view raw) {
    std::string path = percentdecode(raw);
    // Runs before the checks below, so the appended name is checked too: "help/" becomes
    // "help/index.html" and "" becomes "index.html".
    if (path.empty() || path.back() == '/') path += "index.html";
    // A NUL would cut the path short once it reaches the C file calls.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return {};
    size_t start = 0;
    // The `<=` lets the piece after the last slash be checked; a leading slash or "a//b" yields an
    // empty piece and is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view piece(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        if (piece.empty() || piece.front() == '.') return {};  // "", ".", "..", dot files
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

namespace {

// realpath follows every link and removes "." and ".."; an empty result means the path does not
// exist or could not be resolved.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool inside(const std::string& path, const std::string& root) {
    // The byte after root must be '/', so "/srv/www2/x" is not inside "/srv/www", and the root
    // itself is not inside either.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

std::shared_ptr<const std::string> gzipped(const std::string& input) {
    z_stream stream{};
    // windowBits 15+16 makes zlib write a gzip header and trailer; level 9 trades time for size,
    // since each result is cached.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
    // With the output sized by deflateBound, the single Z_FINISH call below can finish the stream;
    // anything other than Z_STREAM_END gives null.
    std::string output(deflateBound(&stream, input.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    int result = deflate(&stream, Z_FINISH);
    size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return nullptr;
    output.resize(written);
    return std::make_shared<const std::string>(std::move(output));
}

bool readall(int fd, size_t size, std::string& into) {
    into.resize(size);
    size_t done = 0;
    while (done < size) {
        // pread uses explicit offsets and leaves the descriptor's position at 0, so the same fd
        // can still be sent whole if its compression is not kept.
        ssize_t got = pread(fd, into.data() + done, size - done, static_cast<off_t>(done));
        // A read error or an early end (the file shrank after fstat) gives false.
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

struct OpenFile {
    int fd = -1;
    struct stat info {};
};

// Opens a regular file that lies inside root; fd -1 otherwise.
OpenFile openinside(const std::string& candidate, const std::string& root) {
    OpenFile file;
    std::string real = resolved(candidate);
    if (real.empty() || !inside(real, root)) return file;
    // O_NOFOLLOW refuses a link that replaced the last piece after realpath; O_NONBLOCK keeps a
    // FIFO from blocking the open, and S_ISREG then rejects it.
    file.fd = open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) return file;
    // fstat on the open descriptor, so type, size and mtime describe the file actually opened.
    if (fstat(file.fd, &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
        close(file.fd);
        file.fd = -1;
    }
    return file;
}

}  // namespace

// Case-sensitive lookup by extension; an unknown or missing extension gets
// application/octet-stream.
const char* contenttypefor(std::string_view filename) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"html", "text/html; charset=utf-8"}, {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"}, {"mjs", "text/javascript; charset=utf-8"},
        {"wasm", "application/wasm"}, {"css", "text/css; charset=utf-8"},
        {"png", "image/png"}, {"svg", "image/svg+xml"}, {"json", "application/json"},
        {"map", "application/json"}, {"txt", "text/plain; charset=utf-8"}, {"xml", "application/xml"},
        {"data", "application/octet-stream"}, {"ico", "image/x-icon"}, {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"}, {"gif", "image/gif"}, {"webp", "image/webp"}, {"woff2", "font/woff2"},
        {"chm", "application/vnd.ms-htmlhelp"},
    };
    std::string_view kind = extension(filename);
    for (const auto& [name, type] : kTypes) {
        if (kind == name) return type;
    }
    return "application/octet-stream";
}

std::string cachecontrolfor(std::string_view filename) {
    std::string_view kind = extension(filename);
    // HTML is tested first, so "index.3f9a2c1b.html" is still revalidated every time.
    if (kind == "html" || kind == "htm") return "no-cache";
    // 31536000 seconds is 365 days.
    if (carrieshash(filename)) return "public, max-age=31536000, immutable";
    return "public, max-age=300";
}

// The root is resolved once, so inside() compares resolved paths on both sides.
StaticFiles::StaticFiles(const std::string& root) : root_(resolved(root)) {
    struct stat info {};
    if (root_.empty() || stat(root_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw std::runtime_error("the web root '" + root + "' is not a directory");
    }
}

// Entries are keyed by relative path and hold while mtime and size match. Compression runs outside
// the lock, so two threads may compress one file at once; the later one replaces the earlier
// entry.
std::shared_ptr<const std::string> StaticFiles::compressed(const std::string& file, long long mtime, size_t size,
                                                           int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(file);
        if (it != cache_.end() && it->second.mtime == mtime && it->second.size == size) return it->second.bytes;
    }
    if (size > kLargestCompressed) return nullptr;
    std::string bytes;
    if (!readall(fd, size, bytes)) return nullptr;
    std::shared_ptr<const std::string> packed = gzipped(bytes);
    // A copy that is not smaller is cached as null, so later requests skip reading and compressing
    // until the file changes.
    if (packed && packed->size() >= size) packed = nullptr;  // not worth it: say so once
    std::lock_guard<std::mutex> lock(mutex_);
    size_t adding = packed ? packed->size() : 0;
    // Looked up again after relocking, since another thread may have inserted meanwhile; its bytes
    // are subtracted so cachedbytes_ stays the sum of kept copies.
    auto it = cache_.find(file);
    if (it != cache_.end()) {
        cachedbytes_ -= it->second.bytes ? it->second.bytes->size() : 0;
        cache_.erase(it);
    }
    // Null entries add nothing, so they are kept whenever the total is within the bound; an entry
    // leaves the cache only when the same file is stored again here.
    if (cachedbytes_ + adding <= kMostCachedBytes) {
        cache_[file] = Compressed{mtime, size, packed};
        cachedbytes_ += adding;
    }
    return packed;
}

FileAnswer StaticFiles::answer(std::string_view path, std::string_view requestpath, bool gzip,
                               std::string_view ifnonematch) {
    FileAnswer answer;
    std::string relative = servablepath(path);
    // The default FileAnswer is a 404.
    if (relative.empty()) return answer;
    std::string candidate = root_ + "/" + relative;
    OpenFile file = openinside(candidate, root_);
    // Missing, outside the root, a final link or not a regular file.
    if (file.fd < 0) {
        // A directory asked for without its slash: send the browser to it, so
        // that the page's relative links work.
        struct stat info {};
        std::string real = resolved(candidate);
        // "help" names a directory, so the browser is sent to requestpath plus "/"; that request
        // becomes "help/index.html".
        if (!real.empty() && inside(real, root_) && stat(real.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            answer.status = 301;
            answer.location = std::string(requestpath) + "/";
        }
        return answer;
    }
    size_t size = static_cast<size_t>(file.info.st_size);
    // Nanoseconds, so a change within the same second still changes the ETag and invalidates the
    // cached copy.
    long long mtime = static_cast<long long>(file.info.st_mtim.tv_sec) * 1000000000LL + file.info.st_mtim.tv_nsec;
    answer.contenttype = contenttypefor(relative);
    answer.cachecontrol = cachecontrolfor(relative);
    answer.varies = compressible(relative);
    char tag[64];
    bool packing = gzip && answer.varies;
    // Hex size and mtime, e.g. size 255 gives "ff-…"; the "-gz" suffix gives the gzip body its own
    // tag, so an If-None-Match for one encoding never matches the other.
    snprintf(tag, sizeof tag, "\"%zx-%llx%s\"", size, mtime, packing ? "-gz" : "");
    answer.etag = tag;
    // A substring search, so a list of tags or a W/ prefix still matches, while "*" does not.
    if (!ifnonematch.empty() && ifnonematch.find(answer.etag) != std::string_view::npos) {
        close(file.fd);
        answer.status = 304;
        return answer;
    }
    answer.status = 200;
    if (packing) {
        // Checked the same way as the original file, and preferred over compressing in memory.
        OpenFile packed = openinside(candidate + ".gz", root_);
        if (packed.fd >= 0) {
            close(file.fd);
            answer.gzipped = true;
            answer.fd = packed.fd;
            answer.size = static_cast<size_t>(packed.info.st_size);
            return answer;
        }
        // Null when the file is too large, cannot be read or does not shrink; the plain file is
        // sent then.
        if (std::shared_ptr<const std::string> bytes = compressed(relative, mtime, size, file.fd)) {
            close(file.fd);
            answer.gzipped = true;
            answer.body = bytes;
            answer.size = bytes->size();
            return answer;
        }
    }
    // The caller now owns the descriptor and must close it.
    answer.fd = file.fd;
    answer.size = size;
    return answer;
}

}  // namespace times
