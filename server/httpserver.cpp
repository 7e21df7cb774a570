/*
 * Runs an HTTP server on libmicrohttpd's epoll thread pool and passes each request to the caller's
 * handler on a worker pool. The library's callbacks all receive Parts as their closure. The
 * connection callback creates a ConnectionState and registers the socket with the DeadlineWatch,
 * and the URI callback keeps the raw target. onrequest builds an Exchange, checks the head,
 * suspends the connection and queues the handler on a worker, which resumes it so the answer is
 * queued on the library's thread. The completion callback frees the Exchange and tells the watch
 * the answer is done, while a sweeper thread runs the deadline sweep and the caller's tick about
 * every 200 ms.
 */
#include "server/httpserver.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/deadlinewatch.h"
#include "server/workerpool.h"

namespace times {

namespace {

// One request as it goes through the layer. The raw target comes from the
// library's URI callback (the handler's URL is already decoded and cut).
struct Exchange {
    // At head only the head has been seen; at working a worker holds the request; at answered an
    // answer is queued and any later call is refused.
    enum class Stage { head, working, answered } stage = Stage::head;
    HttpRequest request;
    HttpAnswer answer;
};

// What the layer keeps per connection: its deadline record and the raw
// target of the request being read.
struct ConnectionState {
    DeadlineWatch::Watched* watched = nullptr;
    std::string target;
};

// These are free callbacks for buffers handed to the library. deletestring owns a moved body, and
// deleteshared owns a heap copy of the shared_ptr, so the shared bytes live until the library is
// done with them.
void deletestring(void* text) { delete static_cast<std::string*>(text); }
void deleteshared(void* bytes) { delete static_cast<std::shared_ptr<const std::string>*>(bytes); }

// Returns empty when the library gives no address or the family is neither IPv4 nor IPv6.
std::string peeraddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return {};
    char text[INET6_ADDRSTRLEN] = "";
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

MHD_Result collectheader(void* into, MHD_ValueKind, const char* key, const char* value) {
    // Called once per header; a null key or value becomes empty, and MHD_YES keeps the iteration
    // going.
    static_cast<Headers*>(into)->emplace_back(key ? key : "", value ? value : "");
    return MHD_YES;
}

// Returns the ConnectionState that onconnection stored, or null when the library gives no info.
ConnectionState* stateof(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionState*>(info->socket_context) : nullptr;
}

// Builds the response from a descriptor of fdsize bytes, from the shared bytes, or from the body
// string, in that order of preference. Each form passes ownership to the response, and if creation
// fails it is closed or freed right here before MHD_NO is returned. answer.fd is set to -1 either
// way, so oncompleted never closes it a second time.
MHD_Result queue(MHD_Connection* connection, HttpAnswer& answer, bool close) {
    MHD_Response* response;
    if (answer.fd >= 0) {
        response = MHD_create_response_from_fd64(answer.fdsize, answer.fd);
        if (!response) ::close(answer.fd);
        answer.fd = -1;
    } else if (answer.shared) {
        auto* kept = new std::shared_ptr<const std::string>(std::move(answer.shared));
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            (*kept)->size(), const_cast<char*>((*kept)->data()), deleteshared, kept);
        if (!response) delete kept;
    } else {
        auto* body = new std::string(std::move(answer.body));
        response = MHD_create_response_from_buffer_with_free_callback_cls(body->size(), body->data(),
                                                                          deletestring, body);
        if (!response) delete body;
    }
    if (!response) return MHD_NO;
    for (const auto& [name, value] : answer.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
    // Refused heads pass close, which adds Connection: close.
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned int>(answer.status), response);
    // The queued response keeps its own reference, so dropping this one does not cancel the send.
    MHD_destroy_response(response);
    return queued;
}

}  // namespace

// Holds everything the callbacks and the sweeper share. Callbacks reach it through the closure
// pointer, so it must outlive the daemon; the destructor's stop() ends the daemon and the sweeper
// before Parts is freed.
struct HttpServer::Parts {
    Parts(const HttpLimits& given, HttpHandler answerer, std::function<HttpAnswer(const Refusal&)> refuser,
          std::function<void()> ticker)
        : limits(given),
          handler(std::move(answerer)),
          refused(std::move(refuser)),
          tick(std::move(ticker)),
          watch(std::chrono::seconds(given.deadlineseconds)) {}

    HttpLimits limits;
    HttpHandler handler;
    std::function<HttpAnswer(const Refusal&)> refused;
    std::function<void()> tick;
    DeadlineWatch watch;
    std::unique_ptr<WorkerPool> workers;
    MHD_Daemon* daemon = nullptr;
    std::string lastlibraryerror;

    std::mutex mutex;  // guards daemon (for the logger), stopping and stopped, and the sweeper's wait
    std::condition_variable changed;
    bool stopping = false;
    bool stopped = false;
    std::thread sweeper;
    // Raised at a request's first call and lowered in the completion callback; stop() waits for it
    // to reach 0.
    std::atomic<int> inhand{0};  // requests between their head and their completion

    MHD_Result onrequest(MHD_Connection* connection, const char* method, const char* version, void** context);
    void sweep();
};

// The library calls this for a request first when its head is in, then when
// the whole request is (no body: at once), then again after a resume. An answer
// queued at the first call closes the connection after it: that is how a
// refused head ends its connection. Anything else is answered at the last call.
MHD_Result HttpServer::Parts::onrequest(MHD_Connection* connection, const char* method, const char* version,
                                        void** context) {
    auto* exchange = static_cast<Exchange*>(*context);
    // A null context marks the first call for this request, because the URI callback returned
    // nullptr.
    if (!exchange) {
        exchange = new Exchange;
        *context = exchange;
        inhand++;
        ConnectionState* state = stateof(connection);
        // Stops the deadline clock for this request and takes over the target the URI callback
        // stored.
        if (state) {
            watch.arrived(state->watched);
            exchange->request.target = std::move(state->target);
            state->target.clear();
        }
        exchange->request.method = method;
        exchange->request.peer = peeraddress(connection);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, collectheader, &exchange->request.headers);
        std::optional<Refusal> refusal =
            refusehead(exchange->request.method, version ? version : "", exchange->request.headers);
        // Setting the stage to answered makes any further call for this request return MHD_NO.
        if (refusal) {
            exchange->stage = Exchange::Stage::answered;
            HttpAnswer answer = refused(*refusal);
            return queue(connection, answer, true);
        }
        return MHD_YES;
    }
    switch (exchange->stage) {
        // A second call at head means the whole request is in; it goes on to be handed to a
        // worker.
        case Exchange::Stage::head:
            break;
        case Exchange::Stage::working:
            // Resumed: the worker has the answer ready.
            exchange->stage = Exchange::Stage::answered;
            return queue(connection, exchange->answer, false);
        case Exchange::Stage::answered:
            // MHD_NO makes the library close the connection.
            return MHD_NO;
    }
    exchange->stage = Exchange::Stage::working;
    // The connection is suspended before the task is queued, so a worker that finishes at once
    // resumes a connection that is already suspended.
    MHD_suspend_connection(connection);
    bool queued = workers->enqueue([this, connection, exchange] {
        // Any exception becomes a 500 answer, so the resume below is always reached.
        try {
            exchange->answer = handler(exchange->request);
        } catch (...) {
            exchange->answer = refused(Refusal{500, "Something went wrong on the server."});
        }
        MHD_resume_connection(connection);
    });
    // When the pool refuses the task, a 503 with Retry-After: 5 is set at once. The resume brings
    // the next call to the working stage, which queues that answer.
    if (!queued) {
        exchange->answer = refused(Refusal{503, "The server is stopping. Please try again in a moment."});
        exchange->answer.headers.emplace_back("Retry-After", "5");
        MHD_resume_connection(connection);
    }
    return MHD_YES;
}

// Waits up to 200 ms or until notified, then sweeps and ticks with the mutex released, so stop()
// and the logger are not held up meanwhile. The loop ends once stop() sets stopped.
void HttpServer::Parts::sweep() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopped) {
        changed.wait_for(lock, std::chrono::milliseconds(200));
        lock.unlock();
        watch.sweep(DeadlineWatch::Clock::now());
        if (tick) tick();
        lock.lock();
    }
}

// Nothing listens or runs until start().
HttpServer::HttpServer(const HttpLimits& limits, HttpHandler handler,
                       std::function<HttpAnswer(const Refusal&)> refused, std::function<void()> tick)
    : parts_(std::make_unique<Parts>(limits, std::move(handler), std::move(refused), std::move(tick))) {}

HttpServer::~HttpServer() {
    stop();
}

namespace {

// Only the first getaddrinfo result is used, and the copy is capped at sizeof address. A failure
// throws with gai_strerror's text.
sockaddr_storage listenaddress(const std::string& host, int port, bool& ipv6) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (result != 0 || !found) {
        throw std::runtime_error("cannot listen on " + host + ":" + service + ": " + gai_strerror(result));
    }
    sockaddr_storage address{};
    memcpy(&address, found->ai_addr, std::min<size_t>(found->ai_addrlen, sizeof address));
    ipv6 = found->ai_family == AF_INET6;
    freeaddrinfo(found);
    return address;
}

}  // namespace

int HttpServer::start(const std::string& host, int port) {
    Parts& parts = *parts_;
    bool ipv6 = false;
    sockaddr_storage address = listenaddress(host, port, ipv6);
    int threads = parts.limits.eventthreads;
    // A setting of 0 or less picks the core count, but never fewer than 2: one core gives 2
    // threads, eight give 8. There is always at least one worker.
    if (threads <= 0) threads = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    parts.workers = std::make_unique<WorkerPool>(static_cast<size_t>(std::max(1, parts.limits.workers)));

    auto onrequest = [](void* self, MHD_Connection* connection, const char*, const char* method,
                        const char* version, const char*, size_t* uploadsize, void** context) -> MHD_Result {
        if (*uploadsize != 0) {
            *uploadsize = 0;  // a body is never read: its request was refused at its head
            return MHD_YES;
        }
        return static_cast<Parts*>(self)->onrequest(connection, method, version, context);
    };
    // Runs before onrequest's first call for each request. Returning nullptr leaves the request
    // context empty, which is how onrequest recognizes a first call.
    auto onuri = [](void*, const char* uri, MHD_Connection* connection) -> void* {
        if (ConnectionState* state = stateof(connection)) state->target = uri ? uri : "";
        return nullptr;
    };
    // Closes a descriptor answer that was never queued, frees the Exchange, and returns the watch
    // to waiting so the next request's clock can start.
    auto oncompleted = [](void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto* owner = static_cast<Parts*>(self);
        if (auto* exchange = static_cast<Exchange*>(*context)) {
            if (exchange->answer.fd >= 0) close(exchange->answer.fd);
            delete exchange;
            *context = nullptr;
            owner->inhand--;
        }
        if (ConnectionState* state = stateof(connection)) owner->watch.answered(state->watched);
    };
    auto onconnection = [](void* self, MHD_Connection* connection, void** context,
                           MHD_ConnectionNotificationCode code) {
        auto* owner = static_cast<Parts*>(self);
        // On start the socket is registered with the watch; on any other notification the record
        // and the state are freed.
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* state = new ConnectionState;
            if (info) state->watched = owner->watch.opened(info->connect_fd);
            *context = state;
        } else if (auto* state = static_cast<ConnectionState*>(*context)) {
            owner->watch.closed(state->watched);
            delete state;
            *context = nullptr;
        }
    };
    // The library's own messages say why it could not start; once it runs they
    // are about single clients (a connection refused at the cap, a reset) and
    // would only fill the log under attack.
    auto onlog = [](void* self, const char* format, va_list arguments) {
        auto* owner = static_cast<Parts*>(self);
        std::lock_guard<std::mutex> lock(owner->mutex);
        // Once daemon is set, messages are dropped; before that, the last one is kept for
        // start()'s error. vsnprintf cuts it at 511 characters.
        if (owner->daemon) return;
        char text[512];
        vsnprintf(text, sizeof text, format, arguments);
        owner->lastlibraryerror = text;
    };

    // Suspend and resume are what let onrequest hand requests to workers.
    unsigned int flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (ipv6) flags |= MHD_USE_IPv6;
    // The connection cap is never below the thread count, a negative per-address cap becomes 0,
    // and the idle timeout is at least 1 second.
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, onrequest, &parts,
        MHD_OPTION_EXTERNAL_LOGGER, static_cast<void (*)(void*, const char*, va_list)>(onlog), &parts,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
        MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned int>(SOMAXCONN),
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned int>(threads),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned int>(std::max(parts.limits.connections, threads)),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned int>(std::max(parts.limits.peraddress, 0)),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(std::max(parts.limits.idleseconds, 1)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, parts.limits.headbytes,
        // The library's strict mode answers a missing Host twice over; the
        // head checks above it refuse that themselves.
        MHD_OPTION_STRICT_FOR_CLIENT, 0,
        MHD_OPTION_URI_LOG_CALLBACK, static_cast<void* (*)(void*, const char*, MHD_Connection*)>(onuri), &parts,
        MHD_OPTION_NOTIFY_COMPLETED,
        static_cast<void (*)(void*, MHD_Connection*, void**, MHD_RequestTerminationCode)>(oncompleted), &parts,
        MHD_OPTION_NOTIFY_CONNECTION,
        static_cast<void (*)(void*, MHD_Connection*, void**, MHD_ConnectionNotificationCode)>(onconnection), &parts,
        MHD_OPTION_END);
    {
        std::lock_guard<std::mutex> lock(parts.mutex);
        // Set under the mutex because onlog reads it from the library's threads.
        parts.daemon = daemon;
    }
    if (!daemon) {
        // Stops the pool created above before throwing, and the message adds the library's last
        // log line if there is one.
        parts.workers->finish();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                                 (parts.lastlibraryerror.empty() ? "" : ": " + parts.lastlibraryerror));
    }
    // When port 0 is requested the system picks a port; the bound one is returned, with the
    // requested port as a fallback.
    const MHD_DaemonInfo* bound = MHD_get_daemon_info(parts.daemon, MHD_DAEMON_INFO_BIND_PORT);
    parts.sweeper = std::thread([&parts] { parts.sweep(); });
    return bound ? bound->port : port;
}

void HttpServer::stop() {
    Parts& parts = *parts_;
    {
        std::lock_guard<std::mutex> lock(parts.mutex);
        // Only the first call does the work; the destructor's call after an explicit stop()
        // returns here.
        if (parts.stopping) return;
        parts.stopping = true;
    }
    if (parts.daemon) {
        // No new connections; the requests in hand get their answers out.
        MHD_socket listener = MHD_quiesce_daemon(parts.daemon);
        parts.workers->finish();
        // Waits up to 3000 ms in 20 ms steps for the requests in hand; after that the daemon is
        // stopped anyway.
        for (int waited = 0; parts.inhand > 0 && waited < 3000; waited += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        MHD_stop_daemon(parts.daemon);
        if (listener != MHD_INVALID_SOCKET) close(listener);
        parts.daemon = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(parts.mutex);
        parts.stopped = true;
    }
    // Wakes the sweeper from its 200 ms wait so the join returns promptly.
    parts.changed.notify_all();
    if (parts.sweeper.joinable()) parts.sweeper.join();
}

}  // namespace times
