// A small persistent pool of worker threads for the renderer (and for the
// readers and writers of large scene files). run() hands
// out task indices 0 .. count-1 to the workers and the calling thread and
// returns when all are done. Which thread runs a task never changes what the
// task writes, so the output does not depend on the thread count.
#pragma once

#include <functional>

// Threads used for rendering, the calling thread included (at least 1).
void setRenderThreadCount(int count);
int renderThreadCount();
// The count the editor runs with: the machine's hardware threads, at most
// eight (past eight a frame gains little).
int editorThreadCount();
// Runs task(i) for every i in [0, count); blocks until all have finished.
// Callers on several threads take turns (a task must not start a job of its
// own: it would wait for its own turn).
void runRenderTasks(int count, const std::function<void(int)>& task);
// The same for tasks that may throw: every task still runs (or throws), and
// the first exception thrown is thrown again here once all have finished.
void runRenderTasksRethrowing(int count, const std::function<void(int)>& task);
