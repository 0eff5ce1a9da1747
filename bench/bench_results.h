#pragma once
// Shared by the benchmarks that print RESULT lines (vizo_bench --result-lines).
#include <algorithm>
#include <chrono>
#include <vector>

struct Timing {
    double median, min, max;
    int frames;
};

// Times fn run after run, after warmups untimed runs: up to maxRuns runs, at
// least ten, stopping after twenty seconds once ten are done.
template <typename Fn>
Timing timeFrames(Fn&& fn, int warmups = 20, size_t maxRuns = 200) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < warmups; ++i) fn();
    std::vector<double> ms;
    const auto start = Clock::now();
    while (ms.size() < maxRuns && (ms.size() < 10 || Clock::now() - start < std::chrono::seconds(20))) {
        const auto t0 = Clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return {sorted[sorted.size() / 2], sorted.front(), sorted.back(), int(ms.size())};
}

// The scene file lines: writing and reading a scene of 10,000 objects, and the
// same bytes through the safe write alone and read into memory alone,
//   RESULT kind=file backend=project op=OP objects=10000 bytes=B median=MS
void printFileResultLines();
