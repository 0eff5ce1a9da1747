// Whether the scene view's clear writes with streaming stores, which go
// around the cache, or ordinary ones, which leave the cleared rows in it.
// Streaming clears faster on some machines, but the drawing after it then
// finds none of its rows cached; which frame is faster depends on the
// machine (its caches and how its memory is shared), on the size of what is
// cleared and on how much is drawn. So the frames measure both: the first
// frames of each size clear four times each way, and the kind whose frame
// (the clear with all the drawing on its rows) was fastest stands until the
// size cleared changes by more than half, or the frames keep taking less
// than half or more than twice what they took when it was chosen (another
// scene, or much more or less of it). The first frame of each way follows a
// clear of the other way, which left the rows where that way leaves them,
// and is not counted.
#pragma once

#include <cstddef>
#include <limits>

struct StoreChoice {
    size_t bytes = 0;          // the size measured for
    int trials = 0;            // clears measured at this size
    // The fastest frame measured with ordinary stores (0) and streaming (1).
    double fastest[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    bool streaming = true;
    double settled = 0.0;  // the fastest frame when the choice was made
    int unlike = 0;        // frames in a row since then far from it
};

constexpr int kStoreTrials = 8;          // four clears each way, plain first
constexpr int kStoreChangedFrames = 16;  // frames in a row far from the choice's before measuring again

// Whether the next clear of bytes streams.
bool clearStreams(StoreChoice& choice, size_t bytes);
// What the frame of that clear took: the clear and the drawing on its rows.
void recordClearedFrameTime(StoreChoice& choice, double seconds);
