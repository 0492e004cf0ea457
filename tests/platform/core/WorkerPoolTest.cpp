#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/core/WorkerPool.h"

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

}  // namespace
}  // namespace hr
