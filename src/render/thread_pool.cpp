#include "render/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct RenderPool {
    std::mutex turnMutex;  // held by the caller whose job the workers serve
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::thread> workers;
    const std::function<void(int)>* task = nullptr;
    std::atomic<int> next{0};
    int count = 0;
    int busy = 0;          // workers still inside the current job
    unsigned generation = 0;
    bool stopping = false;
    std::atomic<int> threads{1};

    ~RenderPool() { resize(0); }

    // Takes task indices until none are left.
    void drain() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) (*task)(i);
    }

    void workerLoop() {
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
            lock.unlock();
            drain();
            lock.lock();
            if (--busy == 0) done.notify_one();
        }
    }

    void resize(int workerCount) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        stopping = false;
        for (int i = 0; i < workerCount; ++i) workers.emplace_back([this] { workerLoop(); });
    }

    void run(int taskCount, const std::function<void(int)>& fn) {
        if (taskCount <= 0) return;
        // Callers on different threads take turns: the workers serve one job
        // at a time.
        std::lock_guard<std::mutex> turn(turnMutex);
        if (workers.empty() || taskCount == 1) {
            for (int i = 0; i < taskCount; ++i) fn(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            task = &fn;
            count = taskCount;
            next.store(0);
            busy = int(workers.size());
            ++generation;
        }
        wake.notify_all();
        drain();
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

void setRenderThreadCount(int count) {
    RenderPool& p = pool();
    count = std::clamp(count, 1, 64);
    std::lock_guard<std::mutex> turn(p.turnMutex);
    if (count == p.threads) return;
    p.threads = count;
    p.resize(count - 1);
}

int renderThreadCount() { return pool().threads; }

int editorThreadCount() { return std::clamp(int(std::thread::hardware_concurrency()), 1, 8); }

void runRenderTasks(int count, const std::function<void(int)>& task) { pool().run(count, task); }

void runRenderTasksRethrowing(int count, const std::function<void(int)>& task) {
    std::mutex mutex;
    std::exception_ptr first;
    runRenderTasks(count, [&](int i) {
        try {
            task(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!first) first = std::current_exception();
        }
    });
    if (first) std::rethrow_exception(first);
}
