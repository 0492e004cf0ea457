#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace hr {
namespace {

// Every job of every batch runs exactly once, batch after batch, whatever the number of threads;
// a batch has finished when run() returns.
TEST(WorkerPoolTest, EveryJobOfEveryBatchRunsOnceBeforeRunReturns) {
    for (int threads : {0, 1, 3}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (size_t count : {size_t(0), size_t(1), size_t(7), size_t(200)}) {
            for (int batch = 0; batch < 50; ++batch) {
                std::vector<std::atomic<int>> runs(count);
                pool.run(count, [&](size_t k) { runs[k].fetch_add(1, std::memory_order_relaxed); });
                int wrong = 0;
                for (auto& r : runs) wrong += r.load() != 1;
                ASSERT_EQ(wrong, 0) << threads << " threads, " << count << " jobs, batch " << batch;
            }
        }
        pool.resize(2);
        EXPECT_EQ(pool.threads(), 2);
        std::atomic<int> total{0};
        pool.run(64, [&](size_t) { total.fetch_add(1); });
        EXPECT_EQ(total.load(), 64);
    }
}

// The jobs are dealt out in blocks, one per thread; a thread held up in one job does not hold up
// the rest of its block, which the other threads take.
TEST(WorkerPoolTest, AThreadHeldUpInAJobLeavesTheRestOfItsBlockToTheOthers) {
    WorkerPool pool(3);
    constexpr size_t kJobs = 40;  // ten per thread
    std::atomic<size_t> done{0};
    std::atomic<bool> othersFinished{false};
    pool.run(kJobs, [&](size_t k) {
        if (k == 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (done.load() < kJobs - 1 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            othersFinished = done.load() == kJobs - 1;
        }
        done.fetch_add(1);
    });
    EXPECT_TRUE(othersFinished.load());
    EXPECT_EQ(done.load(), kJobs);
}

#if defined(__linux__)
// A process held to a few cores (taskset, a container's share) is offered threads for those only.
TEST(WorkerPoolTest, SuggestedThreadsFollowTheCoresTheProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &before)) cores.push_back(c);
    for (size_t allowed : {size_t(1), size_t(2), size_t(5)}) {
        if (allowed > cores.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t k = 0; k < allowed; ++k) CPU_SET(cores[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(WorkerPool::suggestedThreads(3), std::min(int(allowed) - 1, 3)) << allowed << " cores";
        EXPECT_EQ(WorkerPool::suggestedThreads(0), 0);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}
#endif

}  // namespace
}  // namespace hr
