// The server's workers: a fixed number of threads and a bounded queue of
// accepted connections. When the queue is full the acceptor waits, so a flood
// waits in the kernel's listen queue instead of in our memory.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace times {

class WorkerPool : public httplib::TaskQueue {
public:
    WorkerPool(size_t threads, size_t queued);
    ~WorkerPool() override;

    void enqueue(std::function<void()> job) override;
    // Runs every job already queued, then ends the threads.
    void shutdown() override;

private:
    void work();

    size_t largestqueue_;
    std::mutex mutex_;
    std::condition_variable jobready_, roomready_;
    std::deque<std::function<void()>> jobs_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace times
