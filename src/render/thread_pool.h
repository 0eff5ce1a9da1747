// A small persistent pool of worker threads for the renderer. run() hands
// out task indices 0 .. count-1 to the workers and the calling thread and
// returns when all are done. Which thread runs a task never changes what the
// task writes, so the output does not depend on the thread count.
#pragma once

#include <functional>

constexpr int kMaxRenderThreads = 64;
// Threads used for rendering, the calling thread included (1 to
// kMaxRenderThreads). Workers once started stay parked, so changing the
// count from frame to frame costs nothing. Not during runRenderTasks.
void setRenderThreadCount(int count);
int renderThreadCount();
// Runs task(i) for every i in [0, count); blocks until all have finished.
void runRenderTasks(int count, const std::function<void(int)>& task);
