#include "render/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A worker done with a job, and a caller waiting for its job to end, look
// again this many times before they sleep (some tens of microseconds):
// frames come one after another, and waking a sleeping thread takes about as
// long as a small frame.
constexpr int kSpinsBeforeSleep = 4000;

inline void spinPause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

struct RenderPool {
    std::mutex turnMutex;  // held by the caller whose job the workers serve
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::thread> workers;  // only ever grows; the first helpers take part
    const std::function<void(int)>* task = nullptr;
    std::atomic<int> next{0};
    int count = 0;
    std::atomic<int> busy{0};  // helpers still inside the current job; changed under mutex
    unsigned generation = 0;
    std::atomic<unsigned> published{0};  // generation, for looking without the mutex
    bool stopping = false;
    std::atomic<int> helpers{0};  // workers taking part in render jobs, besides the calling thread
    int jobHelpers = 0;    // workers taking part in the current job

    ~RenderPool() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
    }

    // Takes task indices until none are left.
    void drain() {
        // fetch_add gives each index to exactly one thread, and next ends past count: with 3 tasks
        // and two threads the failed claims are 3 and 4, leaving 5.
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) (*task)(i);
    }

    // A worker takes part, once, in each job whose helpers its index is
    // below. Both are read from the job itself, never from the count for the
    // next one: a worker woken by an earlier job and late to look must not
    // join a job it was not counted in. seen starts at the job count of the
    // worker's creation for the same reason.
    void workerLoop(int index, unsigned seen) {
        std::unique_lock<std::mutex> lock(mutex);
        const auto ready = [&] { return stopping || (generation != seen && index < jobHelpers); };
        for (;;) {
            if (!ready()) {
                // Look for the next job a while before sleeping on it.
                lock.unlock();
                for (int spin = 0; spin < kSpinsBeforeSleep && published.load(std::memory_order_acquire) == seen;
                     ++spin)
                    spinPause();
                lock.lock();
            }
            wake.wait(lock, ready);
            if (stopping) return;
            seen = generation;
            lock.unlock();
            drain();
            lock.lock();
            if (--busy == 0) done.notify_one();
        }
    }

    // With the turn held: at least wanted workers exist.
    void grow(int wanted) {
        std::lock_guard<std::mutex> lock(mutex);
        while (int(workers.size()) < wanted) {
            const int index = int(workers.size());
            workers.emplace_back([this, index, seen = generation] { workerLoop(index, seen); });
        }
    }

    void setHelpers(int wanted) {
        std::lock_guard<std::mutex> turn(turnMutex);
        grow(wanted);
        helpers = wanted;
    }

    // A job on the calling thread and jobHelperCount workers (the render
    // count when negative). Callers on different threads take turns: the
    // workers serve one job at a time.
    void run(int taskCount, const std::function<void(int)>& fn, int jobHelperCount = -1) {
        if (taskCount <= 0) return;
        std::lock_guard<std::mutex> turn(turnMutex);
        const int wanted = jobHelperCount < 0 ? helpers.load() : std::min(jobHelperCount, taskCount - 1);
        if (wanted <= 0 || taskCount == 1) {
            for (int i = 0; i < taskCount; ++i) fn(i);
            return;
        }
        grow(wanted);
        {
            std::lock_guard<std::mutex> lock(mutex);
            task = &fn;
            count = taskCount;
            next.store(0);
            busy = wanted;
            jobHelpers = wanted;
            ++generation;
            published.store(generation, std::memory_order_release);
        }
        wake.notify_all();
        drain();
        for (int spin = 0; spin < kSpinsBeforeSleep && busy.load(std::memory_order_acquire) != 0; ++spin) spinPause();
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return busy == 0; });
        task = nullptr;
    }
};

RenderPool& pool() {
    static RenderPool instance;
    return instance;
}

}  // namespace

void setRenderThreadCount(int count) { pool().setHelpers(std::clamp(count, 1, kMaxRenderThreads) - 1); }

int renderThreadCount() { return pool().helpers + 1; }

int fileThreadCount() { return std::clamp(int(std::thread::hardware_concurrency()), 1, 8); }

void runRenderTasks(int count, const std::function<void(int)>& task) { pool().run(count, task); }

void runRenderTasksRethrowing(int count, const std::function<void(int)>& task) {
    std::mutex mutex;
    std::exception_ptr first;
    pool().run(
        count,
        [&](int i) {
            try {
                task(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!first) first = std::current_exception();
            }
        },
        fileThreadCount() - 1);
    if (first) std::rethrow_exception(first);
}
