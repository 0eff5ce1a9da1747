#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "render/thread_pool.h"

namespace {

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
