#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "render/thread_pool.h"

namespace {

// The count changes between jobs as the editor's choice of threads does,
// up and down; every job must have run each of its tasks exactly once by
// the time runRenderTasks returns. Workers started late used to take part
// in a job they had missed, so a job could return early or never.
TEST(RenderThreadPool, EveryJobFinishesWhateverTheCountBefore) {
    const int counts[] = {1, 8, 3, 16, 2, 1, 15, 4, 9, 1, 6};
    std::vector<std::atomic<int>> runs(64);
    for (int job = 0; job < 3000; ++job) {
        const int threads = counts[job % std::size(counts)];
        setRenderThreadCount(threads);
        ASSERT_EQ(renderThreadCount(), threads);
        const int tasks = 1 + job % 64;
        for (int i = 0; i < tasks; ++i) runs[size_t(i)] = 0;
        runRenderTasks(tasks, [&runs](int i) { runs[size_t(i)].fetch_add(1); });
        for (int i = 0; i < tasks; ++i) ASSERT_EQ(runs[size_t(i)].load(), 1) << "job " << job << " task " << i;
    }
    setRenderThreadCount(1);
}

TEST(RenderThreadPool, CountIsClamped) {
    setRenderThreadCount(0);
    EXPECT_EQ(renderThreadCount(), 1);
    setRenderThreadCount(1000);
    EXPECT_EQ(renderThreadCount(), kMaxRenderThreads);
    setRenderThreadCount(1);
}

class ThreadPool : public ::testing::Test {
protected:
    void TearDown() override { setRenderThreadCount(1); }
};

TEST_F(ThreadPool, TasksThatThrowStillAllRunAndTheFailureComesBack) {
    for (int threads : {1, 4}) {
        setRenderThreadCount(threads);
        std::vector<std::atomic<int>> ran(16);
        bool thrown = false;
        try {
            runRenderTasksRethrowing(16, [&](int i) {
                ++ran[size_t(i)];
                if (i % 5 == 2) throw std::bad_alloc();
            });
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown) << threads;
        EXPECT_TRUE(std::all_of(ran.begin(), ran.end(), [](const std::atomic<int>& n) { return n == 1; }))
            << threads;
    }
}

// A second thread (the recovery writer, say) may hand the pool a job while
// the frame loop's thread does: each job still runs every task exactly once.
TEST_F(ThreadPool, CallersOnTwoThreadsTakeTurns) {
    setRenderThreadCount(4);
    std::atomic<bool> wrong{false};
    auto caller = [&] {
        for (int job = 0; job < 300; ++job) {
            std::vector<std::atomic<int>> ran(24);
            runRenderTasks(24, [&](int i) { ++ran[size_t(i)]; });
            for (const std::atomic<int>& n : ran)
                if (n != 1) wrong = true;
        }
    };
    std::thread other(caller);
    caller();
    other.join();
    EXPECT_FALSE(wrong);
}

}  // namespace
