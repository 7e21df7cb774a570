/*
 * Keeps one heap record per connection in a set guarded by a single mutex. opened() and closed()
 * bracket a connection's life, arrived() and answered() move it between phases, and sweep() starts
 * and enforces request clocks using the kernel's count of received bytes. The phases run waiting,
 * then receiving (set by sweep), then answering (set by arrived), then waiting again (set by
 * answered). cut is final: arrived() and answered() leave it as it is.
 */
#include "server/deadlinewatch.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace times {

enum class Phase { waiting, receiving, answering, cut };

struct DeadlineWatch::Watched {
    int socket = -1;
    Phase phase = Phase::waiting;
    unsigned long long seen = 0;  // bytes received when the last answer went out
    Clock::time_point started;
};

// Returns 0 when the call fails or the returned tcp_info is too short to hold the byte count.
// Since that count then never grows, sweep() never starts the connection's clock.
unsigned long long receivedbytes(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
    if (length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return 0;
    return info.tcpi_bytes_received;
}

DeadlineWatch::DeadlineWatch(Clock::duration deadline) : deadline_(deadline) {}

// Records still registered are freed; their sockets are left alone.
DeadlineWatch::~DeadlineWatch() {
    for (Watched* connection : connections_) delete connection;
}

DeadlineWatch::Watched* DeadlineWatch::opened(int socket) {
    auto* connection = new Watched;
    connection->socket = socket;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.insert(connection);
    return connection;
}

void DeadlineWatch::closed(Watched* connection) {
    if (!connection) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.erase(connection);
    }
    delete connection;
}

void DeadlineWatch::arrived(Watched* connection) {
    if (!connection) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection->phase != Phase::cut) connection->phase = Phase::answering;
}

void DeadlineWatch::answered(Watched* connection) {
    if (!connection) return;
    // Read before taking the lock, so the system call runs without holding the mutex.
    unsigned long long seen = receivedbytes(connection->socket);
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection->phase == Phase::cut) return;
    connection->phase = Phase::waiting;
    connection->seen = seen;
}

int DeadlineWatch::sweep(Clock::time_point now) {
    int cut = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Watched* connection : connections_) {
        // For example, seen is 900 after an answer; a sweep that finds 950 starts the clock at
        // that sweep's now.
        if (connection->phase == Phase::waiting && receivedbytes(connection->socket) > connection->seen) {
            connection->phase = Phase::receiving;
            connection->started = now;
        } else if (connection->phase == Phase::receiving && now - connection->started >= deadline_) {
            // The socket stays open (the event loop closes it), so the number
            // cannot be reused under the loop's feet.
            shutdown(connection->socket, SHUT_RDWR);
            connection->phase = Phase::cut;
            cut++;
        }
    }
    return cut;
}

}  // namespace times
