// Whether the scene view's clear writes with streaming stores, which go
// around the cache, or ordinary ones, which leave the cleared rows in it.
// Which is faster depends on the machine (its caches and how its memory is
// shared) and on the size of what is cleared, so the clear measures both:
// the first frames of each size alternate between the two, and the faster
// stands until the size cleared changes by more than half.
#pragma once

#include <cstddef>
#include <limits>

struct StoreChoice {
    size_t bytes = 0;          // the size measured for
    int trials = 0;            // clears measured at this size
    // The fastest clear measured by ordinary stores (0) and by streaming (1).
    double fastest[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    bool streaming = true;
};

constexpr int kStoreTrials = 8;  // four clears each way

// Whether the next clear of bytes streams.
bool clearStreams(StoreChoice& choice, size_t bytes);
// What that clear took.
void recordClearTime(StoreChoice& choice, double seconds);
