// A small persistent pool of worker threads for the renderer (and for the
// readers and writers of large scene files). A job hands out task indices
// 0 .. count-1 to the workers and the calling thread and returns when all
// are done. Which thread runs a task never changes what the task writes, so
// the output does not depend on the thread count.
#pragma once

#include <functional>

constexpr int kMaxRenderThreads = 64;
// Threads runRenderTasks uses, the calling thread included (1 to
// kMaxRenderThreads). Workers once started stay parked, so changing the
// count from frame to frame costs nothing.
void setRenderThreadCount(int count);
int renderThreadCount();
// The threads the readers and writers of large files use: the machine's
// hardware threads, at most eight, whatever the render count.
int fileThreadCount();
// Runs task(i) for every i in [0, count) on renderThreadCount() threads;
// blocks until all have finished. Callers on several threads take turns (a
// task must not start a job of its own: it would wait for its own turn).
void runRenderTasks(int count, const std::function<void(int)>& task);
// For the file readers and writers: the same on up to fileThreadCount()
// threads, for tasks that may throw: every task still runs (or throws), and
// the first exception thrown is thrown again here once all have finished.
void runRenderTasksRethrowing(int count, const std::function<void(int)>& task);
