/*
 * Runs jobs on a fixed set of threads that share one mutex, one condition variable and one deque.
 * enqueue appends a job and wakes one thread. Each thread takes jobs from the front and runs them
 * outside the lock. finish sets closing_, wakes every thread and joins them all.
 */
#include "server/workerpool.h"

namespace times {

WorkerPool::WorkerPool(size_t threads) {
    // A count of 0 still starts one thread.
    for (size_t i = 0; i < (threads ? threads : 1); i++) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    finish();
}

bool WorkerPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closing_) return false;
        jobs_.push_back(std::move(job));
    }
    jobready_.notify_one();
    return true;
}

void WorkerPool::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    jobready_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobready_.wait(lock, [&] { return !jobs_.empty() || closing_; });
            // This is reached only once closing_ is set and nothing is queued, so jobs queued
            // before finish still run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace times
