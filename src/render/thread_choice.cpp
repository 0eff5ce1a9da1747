/*
 * Picks a thread count by timing frames, as a small state machine over an ascending list of
 * counts. The caller asks threadsForNextFrame before drawing and reports to recordFrameTime
 * afterwards; the time is credited to whichever count is being tried, so the two calls must stay
 * paired. While trying is -1 the choice is settled and frames are merely counted towards the next
 * look.
 */
#include "render/thread_choice.h"

#include <algorithm>
#include <cmath>

ThreadChoice makeThreadChoice(int maxThreads) {
    ThreadChoice choice;
    maxThreads = std::max(maxThreads, 1);
    // A limit of 6 gives 1, 2, 4, 6. With 8 the loop stops after 4, so the limit is not listed
    // twice.
    for (int n = 1; n < maxThreads; n *= 2) choice.counts.push_back(n);
    choice.counts.push_back(maxThreads);
    choice.chosen = int(choice.counts.size()) - 1;
    choice.nextLook = kThreadLookSoon;
    return choice;
}

int threadsForNextFrame(const ThreadChoice& choice) {
    if (choice.counts.empty()) return 1;
    const int index = choice.trying >= 0 ? choice.trial[size_t(choice.trying)] : choice.chosen;
    return choice.counts[size_t(index)];
}

namespace {

void startLook(ThreadChoice& choice) {
    choice.trial.clear();
    // The current count is measured again with its neighbours, so all three
    // are compared under the same conditions.
    choice.trial.push_back(choice.chosen);
    if (choice.chosen > 0) choice.trial.push_back(choice.chosen - 1);
    if (choice.chosen + 1 < int(choice.counts.size())) choice.trial.push_back(choice.chosen + 1);
    choice.fastest.assign(choice.trial.size(), INFINITY);
    choice.trying = 0;
    choice.samples = 0;
}

void endLook(ThreadChoice& choice) {
    int best = 0;
    for (size_t i = 1; i < choice.trial.size(); ++i) {
        const bool faster = choice.fastest[i] < choice.fastest[size_t(best)];
        const bool asFastWithFewer = choice.fastest[i] == choice.fastest[size_t(best)] &&
                                     choice.trial[i] < choice.trial[size_t(best)];
        if (faster || asFastWithFewer) best = int(i);
    }
    const int before = choice.chosen;
    choice.chosen = choice.trial[size_t(best)];
    choice.trying = -1;
    choice.settledFrames = 0;
    choice.nextLook = choice.chosen != before ? kThreadLookSoon : kThreadLookLater;
}

}  // namespace

void recordFrameTime(ThreadChoice& choice, double seconds) {
    if (choice.counts.size() < 2) return;
    // A dropped reading leaves samples alone, so the count being tried gets another frame instead.
    if (!std::isfinite(seconds) || seconds < 0) return;  // a clock that jumped says nothing
    if (choice.trying < 0) {
        if (++choice.settledFrames >= choice.nextLook) startLook(choice);
        return;
    }
    double& fastest = choice.fastest[size_t(choice.trying)];
    fastest = std::min(fastest, seconds);
    if (++choice.samples < kThreadTrialFrames) return;
    choice.samples = 0;
    // With two neighbours a look covers three counts and ends after nine usable readings.
    if (++choice.trying == int(choice.trial.size())) endLook(choice);
}
