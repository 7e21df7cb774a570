// The server's workers: a fixed number of threads that run jobs in the order
// they came. Everything that may wait (the database, the disk) runs here, never
// on the threads that move bytes for every connection. The queue needs no bound
// of its own: each connection has at most one request in hand, and connections
// are bounded.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace times {

class WorkerPool {
public:
    explicit WorkerPool(size_t threads);
    ~WorkerPool();  // finish()
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False once finish() has begun: the job does not run.
    bool enqueue(std::function<void()> job);
    // Runs every job already queued, then ends the threads. Idempotent.
    void finish();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable jobready_;
    std::deque<std::function<void()>> jobs_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace times
