// How many threads the scene view draws with, chosen from the times its
// frames take rather than from the machine alone: more threads only share
// the work, and on a small frame waking them can cost more than they save.
//
// Starting at the most threads allowed, the choice tries the counts next to
// the current one (halving and doubling, up to the limit) a few frames each
// and keeps the fastest, ties going to fewer threads. It looks again soon
// after a move, so it keeps climbing while that pays, and otherwise every
// few seconds of frames, so it follows the scene as it grows or shrinks.
// The pixels never depend on the count.
#pragma once

#include <vector>

struct ThreadChoice {
    std::vector<int> counts;  // the counts it chooses among, ascending
    int chosen = 0;           // index into counts
    // The look in progress: which counts are tried and how fast each was.
    std::vector<int> trial;  // indices into counts, tried in this order
    std::vector<double> fastest;
    int trying = -1;  // index into trial; -1 while settled
    int samples = 0;  // frames measured of the count being tried
    int settledFrames = 0;
    int nextLook = 0;  // settled frames before the next look
};

constexpr int kThreadTrialFrames = 3;   // frames per count tried; the fastest stands for it
constexpr int kThreadLookSoon = 8;      // settled frames after a move
constexpr int kThreadLookLater = 240;   // settled frames after a look that kept the count

// The counts 1, 2, 4, ... up to maxThreads (always included), the choice at
// maxThreads and its first look soon.
ThreadChoice makeThreadChoice(int maxThreads);
// The count to draw the next frame with.
int threadsForNextFrame(const ThreadChoice& choice);
// What the frame drawn with threadsForNextFrame took.
void recordFrameTime(ThreadChoice& choice, double seconds);
