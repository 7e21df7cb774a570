#include "server/service.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "server/boundedserver.h"
#include "server/pages.h"
#include "server/query.h"
#include "server/ratelimit.h"
#include "server/text.h"
#include "server/uploadcheck.h"
#include "server/workerpool.h"

namespace times {

namespace {

constexpr size_t kMostHeaders = 64;
constexpr size_t kMostHeaderBytes = 16 * 1024;
constexpr size_t kMostBodyBytes = 1024;
constexpr size_t kQueuedConnections = 256;
constexpr int kLargestLimit = 1000;

const char* const kHtml = "text/html; charset=utf-8";

std::mutex logmutex;

// One line per event on stderr, which the service manager keeps.
void logline(const std::string& text) {
    std::string line = isodatetime(std::time(nullptr)) + " " + text + "\n";
    std::lock_guard<std::mutex> lock(logmutex);
    fwrite(line.data(), 1, line.size(), stderr);
    fflush(stderr);
}

void answer(httplib::Response& response, int status, const std::string& title,
            const std::string& message) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(messagepage(title, message), kHtml);
}

// "0", "1" or "2" only.
std::optional<int> parselevel(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kLevels) return text[0] - '0';
    return std::nullopt;
}

std::optional<int> parselimit(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kLargestLimit) return std::nullopt;
    return value;
}

// Whom an upload counts against. Behind a reverse proxy on this machine every
// request comes from the loopback address, so the client is the address the
// proxy appended last to X-Forwarded-For; what a client wrote there itself
// comes earlier and counts for nothing.
std::string clientaddress(const httplib::Request& request, bool behindproxy) {
    const std::string& peer = request.remote_addr;
    bool loopback = peer == "127.0.0.1" || peer == "::1" || peer == "::ffff:127.0.0.1";
    size_t headers = request.get_header_value_count("X-Forwarded-For");
    if (!behindproxy || !loopback || headers == 0) return peer;
    std::string forwarded = request.get_header_value("X-Forwarded-For", headers - 1);
    std::string last = forwarded.substr(forwarded.rfind(',') + 1);
    size_t first = last.find_first_not_of(" \t");
    size_t end = last.find_last_not_of(" \t");
    if (first == std::string::npos) return peer;
    return last.substr(first, end - first + 1);
}

}  // namespace

struct Service::Parts {
    Parts(Store& store, const ServiceSettings& settings)
        : store(store), settings(settings), limiter(settings.ratelimit) {}

    Store& store;
    ServiceSettings settings;
    RateLimiter limiter;
    BoundedServer server;
    std::atomic<int> listener{-1};
    std::atomic<bool> stopping{false};

    void upload(const httplib::Request& request, httplib::Response& response);
    void page(const httplib::Request& request, httplib::Response& response);
    void api(const httplib::Request& request, httplib::Response& response);
};

void Service::Parts::upload(const httplib::Request& request, httplib::Response& response) {
    std::string client = clientaddress(request, settings.behindproxy);
    if (!limiter.allow(client, RateLimiter::Clock::now())) {
        response.set_header("Retry-After", "60");
        answer(response, 429, "Too many uploads",
               "Too many uploads from your address. Please wait a minute and try again.");
        return;
    }
    UploadCheck check = checkupload(querypart(request.target));
    if (!check.upload) {
        logline(logtext(client) + " upload refused: " + check.problem);
        answer(response, 400, "Upload refused", "The time was not entered. " + check.problem);
        return;
    }
    const Upload& upload = *check.upload;
    Recorded recorded;
    try {
        recorded = store.record(upload, std::time(nullptr));
    } catch (const StoreError& error) {
        logline(logtext(client) + " upload failed: " + error.what());
        answer(response, 503, "Upload failed",
               "The time could not be stored just now. Please try again later.");
        return;
    }
    logline(logtext(client) + " upload level " + std::to_string(upload.level) + " " +
            std::to_string(upload.seconds) + " s \"" + logtext(upload.name) + "\": " +
            outcomename(recorded.outcome) + " (best " + std::to_string(recorded.best) + " s)");
    std::string location = "/?level=" + std::to_string(upload.level) +
                           "&mark=" + percentencode(upload.name) +
                           "&upload=" + outcomename(recorded.outcome) + "#mark";
    response.status = 303;
    response.set_header("Location", location);
    response.set_header("Cache-Control", "no-store");
    response.set_content("<!DOCTYPE html><title>Time uploaded</title><a href=\"" +
                             htmlescape(location) + "\">World Best Times</a>\n",
                         kHtml);
}

void Service::Parts::page(const httplib::Request& request, httplib::Response& response) {
    QueryPairs pairs = parsequery(querypart(request.target));
    PageRequest wanted;
    if (std::optional<std::string> level = onevalue(pairs, "level", nullptr)) {
        wanted.level = parselevel(*level);
        if (!wanted.level) {
            answer(response, 400, "No such level", "The level is 0, 1 or 2.");
            return;
        }
    }
    wanted.mark = onevalue(pairs, "mark", nullptr);
    if (std::optional<std::string> outcome = onevalue(pairs, "upload", nullptr)) {
        wanted.outcome = outcomefromname(*outcome);
    }
    try {
        response.set_content(tablepage(store, wanted), kHtml);
        response.set_header("Cache-Control", "no-cache");
    } catch (const StoreError& error) {
        logline(std::string("page failed: ") + error.what());
        answer(response, 503, "Not available", "The table cannot be read just now.");
    }
}

void Service::Parts::api(const httplib::Request& request, httplib::Response& response) {
    QueryPairs pairs = parsequery(querypart(request.target));
    std::optional<std::string> leveltext = onevalue(pairs, "level", nullptr);
    std::optional<int> level = leveltext ? parselevel(*leveltext) : std::nullopt;
    std::optional<std::string> limittext = onevalue(pairs, "limit", nullptr);
    std::optional<int> limit = limittext ? parselimit(*limittext) : kPageRows;
    if (!level || !limit) {
        response.status = 400;
        response.set_content("{\"error\":\"level must be 0, 1 or 2 and limit 0 to 1000\"}\n",
                             "application/json");
        return;
    }
    try {
        response.set_content(timesjson(store.top(*level, *limit)), "application/json");
        response.set_header("Cache-Control", "no-cache");
    } catch (const StoreError& error) {
        logline(std::string("api failed: ") + error.what());
        response.status = 503;
        response.set_content("{\"error\":\"the table cannot be read just now\"}\n",
                             "application/json");
    }
}

Service::Service(Store& store, const ServiceSettings& settings)
    : parts_(std::make_unique<Parts>(store, settings)) {
    Parts& parts = *parts_;
    httplib::Server& server = parts.server;
    size_t threads = settings.threads > 0 ? settings.threads : 1;
    server.new_task_queue = [threads] { return new WorkerPool(threads, kQueuedConnections); };
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(1000);
    server.set_payload_max_length(kMostBodyBytes);
    // Headers and body go out in separate writes: without this, Nagle's
    // algorithm and the client's delayed ACK hold every answer back 40 ms.
    server.set_tcp_nodelay(true);
    // Remember the listening socket, to give it a deeper queue once it listens.
    server.set_socket_options([&parts](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        parts.listener = socket;
    });
    // The request line is bounded by the library (414 past 8 KB), the whole
    // request by BoundedServer as it arrives, and the headers' number and size here.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        size_t bytes = 0;
        for (const auto& [key, value] : request.headers) bytes += key.size() + value.size() + 4;
        if (request.headers.size() > kMostHeaders || bytes > kMostHeaderBytes) {
            answer(response, 431, "Request too large", "The request's headers are too large.");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        std::string status = std::to_string(response.status);
        answer(response, response.status, "Error " + status,
               response.status == 404 ? "There is no such page." : "The request was refused (" + status + ").");
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                    std::exception_ptr failure) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        logline("request failed: " + what);
        answer(response, 500, "Server error", "Something went wrong on the server.");
    });

    server.Get("/cgi-bin/uploadtime.cgi", [&parts](const httplib::Request& request,
                                                  httplib::Response& response) {
        parts.upload(request, response);
    });
    server.Get("/", [&parts](const httplib::Request& request, httplib::Response& response) {
        parts.page(request, response);
    });
    server.Get("/api/times", [&parts](const httplib::Request& request, httplib::Response& response) {
        parts.api(request, response);
    });
}

Service::~Service() = default;

int Service::bind() {
    Parts& parts = *parts_;
    int port = parts.settings.port;
    if (port == 0) {
        port = parts.server.bind_to_any_port(parts.settings.host);
    } else if (!parts.server.bind_to_port(parts.settings.host, port)) {
        port = -1;
    }
    if (port < 0) {
        throw std::runtime_error("cannot listen on " + parts.settings.host + ":" +
                                 std::to_string(parts.settings.port));
    }
    // The library listens with a queue of 5; a burst of clients needs more.
    if (parts.listener >= 0) ::listen(parts.listener, SOMAXCONN);
    return port;
}

void Service::run() {
    if (!parts_->stopping) parts_->server.listen_after_bind();
}

void Service::stop() {
    parts_->stopping = true;
    parts_->server.stop();
}

}  // namespace times
