#include "render/store_choice.h"

#include <cmath>

namespace {

void measureAgain(StoreChoice& choice) {
    choice.trials = 0;
    choice.fastest[0] = choice.fastest[1] = INFINITY;
    choice.unlike = 0;
}

}  // namespace

bool clearStreams(StoreChoice& choice, size_t bytes) {
    const bool sameSize = bytes <= choice.bytes + choice.bytes / 2 && choice.bytes <= bytes + bytes / 2;
    if (!sameSize) {
        choice.bytes = bytes;
        measureAgain(choice);
    }
    if (choice.trials < kStoreTrials) choice.streaming = choice.trials >= kStoreTrials / 2;
    return choice.streaming;
}

void recordClearedFrameTime(StoreChoice& choice, double seconds) {
    const bool reading = std::isfinite(seconds) && seconds >= 0;
    if (choice.trials >= kStoreTrials) {
        // Settled: frames far from the one the choice was made at mean that
        // the scene drawn has changed, and with it perhaps the faster kind.
        if (!reading) return;
        const bool unlike = seconds > 2.0 * choice.settled || seconds < 0.5 * choice.settled;
        choice.unlike = unlike ? choice.unlike + 1 : 0;
        if (choice.unlike >= kStoreChangedFrames) measureAgain(choice);
        return;
    }
    // The first frame of each kind follows the other kind's clear, which
    // left the rows where that kind leaves them: it is not counted.
    const bool first = choice.trials == 0 || choice.trials == kStoreTrials / 2;
    if (reading && !first) {
        double& fastest = choice.fastest[choice.streaming ? 1 : 0];
        fastest = std::fmin(fastest, seconds);
    }
    if (++choice.trials == kStoreTrials) {
        choice.streaming = choice.fastest[1] < choice.fastest[0];
        choice.settled = std::fmin(choice.fastest[0], choice.fastest[1]);
        choice.unlike = 0;
    }
}
