/*
 * Answers the server's HTTP requests. Upload, table page and JSON requests go to the store, and
 * files under /play/ go to StaticFiles. Failures of the store become 503 answers and are reported
 * through two FailureLogs. Service owns a Parts, which holds the store, the settings, the rate
 * limiter, the logs and the HttpServer whose callback is answer(). bind starts the server, run
 * blocks until stop() sets the shared stopping flag, and then the server is stopped.
 */
#include "server/service.h"

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "server/failurelog.h"
#include "server/pages.h"
#include "server/query.h"
#include "server/ratelimit.h"
#include "server/requesthead.h"
#include "server/staticfiles.h"
#include "server/text.h"
#include "server/uploadcheck.h"

namespace times {

namespace {

constexpr int kLargestLimit = 1000;
const char* const kHtml = "text/html; charset=utf-8";
const char* const kJson = "application/json";
const char* const kWebMount = "/play/";

// Every answer built here carries the given cache policy and nosniff.
HttpAnswer content(int status, const char* type, std::string body, const char* cache) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = {{"Content-Type", type}, {"Cache-Control", cache}, {"X-Content-Type-Options", "nosniff"}};
    return answer;
}

HttpAnswer message(int status, const std::string& title, const std::string& text) {
    return content(status, kHtml, messagepage(title, text), "no-store");
}

// Turns a head that requesthead refused into a page before any routing. The title is picked from
// the status, and a 405 also lists the methods allowed.
HttpAnswer refusalpage(const Refusal& refusal) {
    const char* title = refusal.status == 431 ? "Request too large"
                        : refusal.status == 405 ? "Method not allowed"
                        : refusal.status >= 500 ? "Not available"
                                                : "Bad request";
    HttpAnswer answer = message(refusal.status, title, refusal.reason);
    if (refusal.status == 405) answer.headers.emplace_back("Allow", "GET, HEAD");
    return answer;
}

// "0", "1" or "2" only.
std::optional<int> parselevel(const std::string& text) {
    // The text must be a single digit below kLevels, so "10", "-1" and "" are refused.
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kLevels) return text[0] - '0';
    return std::nullopt;
}

// At most four digits keeps the value under 10000, so it cannot overflow before the cap. "0" is
// accepted, "0100" gives 100, and "+5" or "1001" give nullopt.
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

// Each line goes out in one write under a mutex, so lines from requests answered at once do not
// interleave.
void tostderr(const std::string& line) {
    static std::mutex mutex;
    std::string text = line + "\n";
    std::lock_guard<std::mutex> lock(mutex);
    fwrite(text.data(), 1, text.size(), stderr);
    fflush(stderr);
}

}  // namespace

ServiceClock ServiceClock::system() {
    return {[] { return static_cast<long long>(std::time(nullptr)); }, [] { return std::chrono::steady_clock::now(); }};
}

// Members are built in declaration order, so http, whose callbacks use the logs, the settings and
// answer(), comes last. files is set in the body, after http has been built.
struct Service::Parts {
    Parts(Store& database, const ServiceSettings& given)
        : store(database),
          settings(given),
          limiter(given.ratelimit),
          failures([this](const std::string& line) { logline(line); }, "upload"),
          readfailures([this](const std::string& line) { logline(line); }, "table read"),
          http(given.limits, [this](const HttpRequest& request) { return answer(request); }, refusalpage,
               [this] {
                   failures.tick(settings.clock.steady());
                   readfailures.tick(settings.clock.steady());
               }) {
        // With no web root, files stays null: /play gets a 404, and the table page gets no play
        // link.
        if (!given.webroot.empty()) files = std::make_unique<StaticFiles>(given.webroot);
    }

    Store& store;
    ServiceSettings settings;
    RateLimiter limiter;
    FailureLog failures;      // uploads that could not be stored
    FailureLog readfailures;  // pages and JSON that could not be read
    std::unique_ptr<StaticFiles> files;
    HttpServer http;

    std::mutex mutex;
    std::condition_variable stopasked;
    bool stopping = false;

    // The date comes from the settings' clock, so a test's fixed time also shows in the log.
    void logline(const std::string& text) {
        std::string line = isodatetime(settings.clock.unixtime()) + " " + text;
        if (settings.log) {
            settings.log(line);
        } else {
            tostderr(line);
        }
    }

    HttpAnswer answer(const HttpRequest& request);  // route(), and a 500 for what it throws
    HttpAnswer route(const HttpRequest& request);
    HttpAnswer upload(const HttpRequest& request, std::string_view query);
    HttpAnswer page(std::string_view query);
    HttpAnswer api(std::string_view query);
    HttpAnswer webfile(const HttpRequest& request, std::string_view path);
};

// The client sees only a generic page; what was thrown goes to the log.
HttpAnswer Service::Parts::answer(const HttpRequest& request) {
    try {
        return route(request);
    } catch (const std::exception& error) {
        logline(std::string("request failed: ") + error.what());
        return message(500, "Server error", "Something went wrong on the server.");
    }
}

// Paths are compared whole, without the query. /play and anything under /play/ are routed only
// when a web root is set.
HttpAnswer Service::Parts::route(const HttpRequest& request) {
    Target target = splittarget(request.target);
    if (target.path == "/") return page(target.query);
    if (target.path == "/cgi-bin/uploadtime.cgi") return upload(request, target.query);
    if (target.path == "/api/times") return api(target.query);
    if (files && target.path == "/play") {
        HttpAnswer moved = message(301, "Moved", "The game is at /play/.");
        moved.headers.emplace_back("Location", kWebMount);
        return moved;
    }
    if (files && target.path.rfind(kWebMount, 0) == 0) return webfile(request, target.path);
    return message(404, "Error 404", "There is no such page.");
}

// The client's address is checked against the rate limit before the query is parsed, so a client
// over its limit gets a 429 whatever it sent.
HttpAnswer Service::Parts::upload(const HttpRequest& request, std::string_view query) {
    std::string client = clientaddress(request.peer, request.headers, settings.behindproxy);
    if (!limiter.allow(client, settings.clock.steady())) {
        HttpAnswer refused = message(429, "Too many uploads",
                                     "Too many uploads from your address. Please wait a minute and try again.");
        refused.headers.emplace_back("Retry-After", "60");
        return refused;
    }
    UploadCheck check = checkupload(query);
    if (!check.upload) {
        logline(logtext(client) + " upload refused: " + check.problem);
        return message(400, "Upload refused", "The time was not entered. " + check.problem);
    }
    const Upload& upload = *check.upload;
    Recorded recorded;
    try {
        // Only StoreError becomes a 503 here; anything else reaches answer() and becomes a 500.
        recorded = store.record(upload, settings.clock.unixtime());
    } catch (const StoreError& error) {
        failures.failed(error.what(), settings.clock.steady());
        return message(503, "Upload failed", "The time could not be stored just now. Please try again later.");
    }
    if (recorded.outcome == Outcome::banned) {
        logline(logtext(client) + " upload refused: \"" + logtext(upload.name) + "\" is banned");
        return content(403, kHtml, bannedpage(upload.name), "no-store");
    }
    logline(logtext(client) + " upload level " + std::to_string(upload.level) + " " +
            std::to_string(upload.seconds) + " s \"" + logtext(upload.name) + "\": " +
            outcomename(recorded.outcome) + " (best " + std::to_string(recorded.best) + " s)");
    // Redirects to the table page with the level, the uploaded name marked and the outcome. The
    // body's link is HTML-escaped because the location contains '&'.
    std::string location = "/?level=" + std::to_string(upload.level) + "&mark=" + percentencode(upload.name) +
                           "&upload=" + outcomename(recorded.outcome) + "#mark";
    HttpAnswer moved = content(303, kHtml,
                               "<!DOCTYPE html><title>Time uploaded</title><a href=\"" + htmlescape(location) +
                                   "\">World Best Times</a>\n",
                               "no-store");
    moved.headers.emplace_back("Location", location);
    return moved;
}

// level may be left out, but a wrong level is a 400. An upload outcome name is passed on as
// outcomefromname reads it.
HttpAnswer Service::Parts::page(std::string_view query) {
    QueryPairs pairs = parsequery(query);
    PageRequest wanted;
    wanted.playlink = files != nullptr;
    if (std::optional<std::string> level = onevalue(pairs, "level", nullptr)) {
        wanted.level = parselevel(*level);
        if (!wanted.level) return message(400, "No such level", "The level is 0, 1 or 2.");
    }
    wanted.mark = onevalue(pairs, "mark", nullptr);
    if (std::optional<std::string> outcome = onevalue(pairs, "upload", nullptr)) {
        wanted.outcome = outcomefromname(*outcome);
    }
    try {
        return content(200, kHtml, tablepage(store, wanted), "no-cache");
    } catch (const StoreError& error) {
        readfailures.failed(error.what(), settings.clock.steady());
        return message(503, "Not available", "The table cannot be read just now.");
    }
}

// Unlike the page, the API requires level. A missing limit means kPageRows, while a present but
// wrong one, such as "1001" or "abc", is a 400.
HttpAnswer Service::Parts::api(std::string_view query) {
    QueryPairs pairs = parsequery(query);
    std::optional<std::string> leveltext = onevalue(pairs, "level", nullptr);
    std::optional<int> level = leveltext ? parselevel(*leveltext) : std::nullopt;
    std::optional<std::string> limittext = onevalue(pairs, "limit", nullptr);
    std::optional<int> limit = limittext ? parselimit(*limittext) : kPageRows;
    if (!level || !limit) {
        return content(400, kJson, "{\"error\":\"level must be 0, 1 or 2 and limit 0 to 1000\"}\n", "no-store");
    }
    try {
        return content(200, kJson, timesjson(store.top(*level, *limit)), "no-cache");
    } catch (const StoreError& error) {
        readfailures.failed(error.what(), settings.clock.steady());
        return content(503, kJson, "{\"error\":\"the table cannot be read just now\"}\n", "no-store");
    }
}

// The part after "/play/" names the file, and the full path is passed too. gzip is offered only
// when Accept-Encoding is present and acceptsgzip accepts it.
HttpAnswer Service::Parts::webfile(const HttpRequest& request, std::string_view path) {
    std::optional<std::string_view> encodings = headervalue(request.headers, "Accept-Encoding");
    std::optional<std::string_view> tag = headervalue(request.headers, "If-None-Match");
    FileAnswer file = files->answer(path.substr(std::string_view(kWebMount).size()), path,
                                    encodings && acceptsgzip(*encodings), tag.value_or(std::string_view()));
    if (file.status == 404) return message(404, "Error 404", "There is no such page.");
    if (file.status == 301) {
        HttpAnswer moved = message(301, "Moved", "This is a directory.");
        moved.headers.emplace_back("Location", file.location);
        return moved;
    }
    HttpAnswer answer;
    answer.status = file.status;
    answer.headers = {{"Cache-Control", file.cachecontrol}, {"ETag", file.etag}};
    if (file.varies) answer.headers.emplace_back("Vary", "Accept-Encoding");
    // A 304 ends here, with only the caching headers and no body or type.
    if (file.status == 304) return answer;
    answer.headers.emplace_back("Content-Type", file.contenttype);
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (file.gzipped) answer.headers.emplace_back("Content-Encoding", "gzip");
    // The body comes from an open file descriptor with its size, or from a shared buffer.
    answer.fd = file.fd;
    answer.fdsize = file.size;
    answer.shared = file.body;
    return answer;
}

Service::Service(Store& store, const ServiceSettings& settings)
    : parts_(std::make_unique<Parts>(store, settings)) {}

// http is stopped here too, so the server ends even when run() was never called.
Service::~Service() {
    stop();
    parts_->http.stop();
}

int Service::bind() {
    return parts_->http.start(parts_->settings.host, parts_->settings.port);
}

// The flag is checked under the mutex, so a stop() made before run() still lets run() return at
// once.
void Service::run() {
    Parts& parts = *parts_;
    {
        std::unique_lock<std::mutex> lock(parts.mutex);
        parts.stopasked.wait(lock, [&] { return parts.stopping; });
    }
    parts.http.stop();
}

// The flag is set under the lock and waiters are woken after it is released. Calling this again
// only sets the flag again.
void Service::stop() {
    {
        std::lock_guard<std::mutex> lock(parts_->mutex);
        parts_->stopping = true;
    }
    parts_->stopasked.notify_all();
}

}  // namespace times
