#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "render/thread_choice.h"

namespace {

int chosenCount(const ThreadChoice& choice) { return choice.counts[size_t(choice.chosen)]; }

// Frames of a scene whose frame time is cost(threads); returns the count
// chosen after them.
int settle(ThreadChoice& choice, const std::function<double(int)>& cost, int frames) {
    for (int f = 0; f < frames; ++f) recordFrameTime(choice, cost(threadsForNextFrame(choice)));
    return chosenCount(choice);
}

// Work shared by the threads plus a cost for waking each of them.
std::function<double(int)> sharedWork(double work, double perThread) {
    return [=](int threads) { return work / threads + perThread * threads; };
}

TEST(ThreadChoice, CountsRunByDoublingToTheLimit) {
    EXPECT_EQ(makeThreadChoice(15).counts, (std::vector<int>{1, 2, 4, 8, 15}));
    EXPECT_EQ(makeThreadChoice(8).counts, (std::vector<int>{1, 2, 4, 8}));
    EXPECT_EQ(makeThreadChoice(0).counts, (std::vector<int>{1}));
    EXPECT_EQ(threadsForNextFrame(makeThreadChoice(15)), 15);
}

TEST(ThreadChoice, SettlesOnTheFastestCount) {
    struct Case {
        const char* scene;
        double work, perThread;
        int expected;
    };
    // The optimum of work / n + perThread * n among 1, 2, 4, 8, 15.
    const Case cases[] = {
        {"heavy: every thread helps", 8e-3, 1e-6, 15},
        {"small: waking threads costs more than they save", 0.2e-3, 0.2e-3, 1},
        {"middle: best at four", 2e-3, 0.12e-3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ThreadChoice choice = makeThreadChoice(15);
        EXPECT_EQ(settle(choice, sharedWork(c.work, c.perThread), 600), c.expected);
        // Settled: it stays there through the looks that follow.
        int away = 0;
        for (int f = 0; f < 2000; ++f) {
            const int threads = threadsForNextFrame(choice);
            if (threads != c.expected) ++away;
            recordFrameTime(choice, sharedWork(c.work, c.perThread)(threads));
        }
        EXPECT_EQ(chosenCount(choice), c.expected);
        EXPECT_LT(away, 2000 / 20) << "frames spent trying other counts";
    }
}

TEST(ThreadChoice, FollowsTheSceneWhenItGrows) {
    ThreadChoice choice = makeThreadChoice(15);
    ASSERT_EQ(settle(choice, sharedWork(0.2e-3, 0.2e-3), 600), 1);
    EXPECT_EQ(settle(choice, sharedWork(8e-3, 1e-6), 2000), 15);
    EXPECT_EQ(settle(choice, sharedWork(0.2e-3, 0.2e-3), 2000), 1);
}

TEST(ThreadChoice, ASlowFrameAmongTheTrialsDoesNotMoveIt) {
    // Every seventh frame is interrupted (ten times as long): the fastest of
    // a count's trial frames stands for it, so the choice holds.
    ThreadChoice choice = makeThreadChoice(8);
    int frame = 0;
    const auto cost = [&frame](int threads) {
        const double t = sharedWork(8e-3, 1e-6)(threads);
        return ++frame % 7 == 0 ? 10 * t : t;
    };
    EXPECT_EQ(settle(choice, cost, 3000), 8);
}

TEST(ThreadChoice, EqualTimesKeepFewerThreadsAndBadReadingsAreIgnored) {
    ThreadChoice choice = makeThreadChoice(4);
    EXPECT_EQ(settle(choice, [](int) { return 1e-3; }, 600), 1);
    ThreadChoice other = makeThreadChoice(4);
    EXPECT_EQ(settle(other, [](int) { return -1.0; }, 600), 4);
    EXPECT_EQ(settle(other, [](int) { return std::nan(""); }, 600), 4);
}

}  // namespace
