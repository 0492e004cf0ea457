#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

namespace hr {

WorkerPool::WorkerPool(int threads) { resize(threads); }

WorkerPool::~WorkerPool() { stopAll(); }

int WorkerPool::suggestedThreads(int most) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)most;
    return 0;  // a browser build without threads
#else
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    // The cores this process may run on (taskset, a container's share), not all the machine has.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(cores - 1, 0, std::max(0, most));
#endif
}

void WorkerPool::resize(int threads) {
    stopAll();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    blocks_ = std::vector<Block>(size_t(std::max(threads, 0)) + 1);
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(size_t(i) + 1); });
}

void WorkerPool::stopAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

void WorkerPool::runShared(size_t count, Trampoline call, void* context) {
    {
        // A worker that woke late for the last batch may still be looking for jobs in it.
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return inside_ == 0; });
        call_ = call;
        context_ = context;
        count_ = count;
        const size_t participants = blocks_.size();
        for (size_t p = 0; p < participants; ++p) {
            blocks_[p].next.store(count * p / participants, std::memory_order_relaxed);
            blocks_[p].end = count * (p + 1) / participants;
        }
        finished_.store(0, std::memory_order_relaxed);
        ++batch_;
        batchSeen_.store(batch_, std::memory_order_release);
    }
    wake_.notify_all();
    drain(0);
    // The last jobs are usually a few microseconds from done: wait for them awake.
    const auto until = std::chrono::steady_clock::now() + kLinger;
    while (finished_.load(std::memory_order_acquire) != count_ && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    // Every job has finished and no worker still holds this batch: the next one may start.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count_ && inside_ == 0; });
}

void WorkerPool::drain(size_t participant) {
    const size_t participants = blocks_.size();
    for (size_t k = 0; k < participants; ++k)
        while (runFrom((participant + k) % participants)) {
        }
}

// Runs the next job of a block; false when the block has none left.
bool WorkerPool::runFrom(size_t block) {
    Block& b = blocks_[block];
    if (b.next.load(std::memory_order_relaxed) >= b.end) return false;
    const size_t k = b.next.fetch_add(1, std::memory_order_relaxed);
    if (k >= b.end) return false;
    call_(context_, k);
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_all();
    }
    return true;
}

void WorkerPool::workerLoop(size_t participant) {
    uint64_t seen = 0;
    for (;;) {
        // A step hands out its batches a few tens of microseconds apart: a worker that just
        // finished looks for the next one for a little while before it sleeps.
        const auto until = std::chrono::steady_clock::now() + kLinger;
        while (batchSeen_.load(std::memory_order_acquire) == seen &&
               !stopping_.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
            if (stopping_) return;
            seen = batch_;
            ++inside_;
        }
        drain(participant);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --inside_;
        }
        done_.notify_all();
    }
}

}  // namespace hr
