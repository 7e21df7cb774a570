// A test client that speaks just enough HTTP/1.1 to check the server, from a
// loopback address of the test's choice (127.0.0.x), with raw bytes when a
// test plays a hostile client. Every wait is bounded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace timestest {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct Response {
    int status = 0;
    HeaderLines headers;
    std::string body;
    // The first header of that name (case-insensitive), or "".
    std::string header(std::string_view name) const;
};

class HttpConnection {
public:
    explicit HttpConnection(int port, const std::string& from = "127.0.0.1");
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return socket_ >= 0; }
    bool send(std::string_view bytes);
    // Sends a request (Host added) and reads its answer; nullopt when none
    // came within the time.
    std::optional<Response> request(const std::string& target, const HeaderLines& extra = {},
                                    const std::string& method = "GET", int milliseconds = 5000);
    // Reads one answer; `head` for the answer to a HEAD (no body).
    std::optional<Response> read(int milliseconds, bool head = false);
    // Whether the server ends the connection (close or reset) within the
    // time; what it said before that goes to *said.
    bool closedwithin(int milliseconds, std::string* said = nullptr);

private:
    // Waits for more bytes into buffer_; false on close, error or time out.
    bool fill(int milliseconds);

    int socket_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

// One request on a connection of its own.
std::optional<Response> fetch(int port, const std::string& target, const HeaderLines& extra = {},
                              const std::string& from = "127.0.0.1");

}  // namespace timestest
