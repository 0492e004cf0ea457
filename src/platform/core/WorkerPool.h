#pragma once
// A few worker threads that share out numbered jobs with the calling thread. Phones have many
// slow cores; the physics step hands them the parts of its work that do not depend on each other
// (reading colliders, finding pairs), each job writing only its own output, so what the step does
// with the outputs, taken in job order, is the same for any number of threads.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace hr {

class WorkerPool {
public:
    // No threads: every job runs on the caller.
    explicit WorkerPool(int threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()); }
    // Stops the current threads and starts `threads` new ones.
    void resize(int threads);

    // Runs job(k) for every k in [0, count) and returns when all have finished. Jobs may run in
    // any order and at the same time; the caller takes its share. The jobs are dealt out in
    // blocks of consecutive numbers, the caller's first: a step that numbers its work the same
    // way every time then mostly finds its data in the cache of the core that last touched it.
    // A thread that finishes its block takes jobs from the others'.
    template <class Job>
    void run(size_t count, Job&& job) {
        if (count == 0) return;
        if (workers_.empty() || count == 1) {
            for (size_t k = 0; k < count; ++k) job(k);
            return;
        }
        runShared(
            count, [](void* context, size_t k) { (*static_cast<Job*>(context))(k); }, &job);
    }

    // How many runs of `perRun` consecutive items cover `items`.
    static constexpr size_t runsOf(size_t items, size_t perRun) { return (items + perRun - 1) / perRun; }

    // Runs job(k, from, to) for each run k of `perRun` consecutive items [from, to) of [0, items),
    // shared out as run() shares out its jobs.
    template <class Job>
    void runInRuns(size_t items, size_t perRun, Job&& job) {
        run(runsOf(items, perRun), [&](size_t k) {
            const size_t from = k * perRun;
            job(k, from, std::min(items, from + perRun));
        });
    }

    // The threads worth starting on this machine: one fewer than its cores, at most `most`.
    static int suggestedThreads(int most);

private:
    static constexpr std::chrono::microseconds kLinger{200};
    using Trampoline = void (*)(void*, size_t);
    void runShared(size_t count, Trampoline call, void* context);
    void workerLoop(size_t participant);
    // Claims and runs jobs of the current batch until none are left: those of its own block
    // (the caller's is 0, worker i's is i + 1), then the others'.
    void drain(size_t participant);
    bool runFrom(size_t block);
    void stopAll();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t batch_ = 0;                  // raised for every batch handed out
    std::atomic<uint64_t> batchSeen_{0};  // batch_, for workers looking without the mutex
    std::atomic<bool> stopping_{false};
    Trampoline call_ = nullptr;
    void* context_ = nullptr;
    size_t count_ = 0;
    // The next job of each block and where it ends, each on its own cache line.
    struct alignas(64) Block {
        std::atomic<size_t> next{0};
        size_t end = 0;
    };
    std::vector<Block> blocks_;
    std::atomic<size_t> finished_{0};
    size_t inside_ = 0;  // workers still taking jobs of the current batch (under the mutex)
};

}  // namespace hr
