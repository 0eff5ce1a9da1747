#include "render/store_choice.h"

#include <cmath>

bool clearStreams(StoreChoice& choice, size_t bytes) {
    const bool sameSize = bytes <= choice.bytes + choice.bytes / 2 && choice.bytes <= bytes + bytes / 2;
    if (!sameSize) {
        choice.bytes = bytes;
        choice.trials = 0;
        choice.fastest[0] = choice.fastest[1] = INFINITY;
    }
    if (choice.trials < kStoreTrials) choice.streaming = choice.trials % 2 == 1;
    return choice.streaming;
}

void recordClearTime(StoreChoice& choice, double seconds) {
    if (choice.trials >= kStoreTrials) return;
    if (std::isfinite(seconds) && seconds >= 0) {
        double& fastest = choice.fastest[choice.streaming ? 1 : 0];
        fastest = std::fmin(fastest, seconds);
    }
    if (++choice.trials == kStoreTrials) choice.streaming = choice.fastest[1] < choice.fastest[0];
}
