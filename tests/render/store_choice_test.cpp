#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/store_choice.h"

namespace {

// Clears of the given size, each taking what cost says for its kind of
// stores; the kinds used, in order.
std::vector<bool> clears(StoreChoice& choice, size_t bytes, double plain, double streaming, int count) {
    std::vector<bool> used;
    for (int i = 0; i < count; ++i) {
        const bool streams = clearStreams(choice, bytes);
        used.push_back(streams);
        recordClearedFrameTime(choice, streams ? streaming : plain);
    }
    return used;
}

TEST(StoreChoice, TheFasterStoresStandAfterTheTrials) {
    struct Case {
        const char* machine;
        double plain, streaming;
        bool expected;
    };
    const Case cases[] = {
        {"streaming faster", 0.70e-3, 0.39e-3, true},
        {"plain faster", 0.70e-3, 2.0e-3, false},
        {"equal: plain, which keeps the rows cached", 1e-3, 1e-3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        StoreChoice choice;
        const std::vector<bool> used = clears(choice, 8'900'000, c.plain, c.streaming, 20);
        // The trials: four plain clears, then four streaming ones.
        for (int i = 0; i < kStoreTrials; ++i) EXPECT_EQ(used[size_t(i)], i >= kStoreTrials / 2) << i;
        for (size_t i = kStoreTrials; i < used.size(); ++i) EXPECT_EQ(used[i], c.expected) << i;
    }
}

TEST(StoreChoice, ANewSizeIsMeasuredAgain) {
    StoreChoice choice;
    clears(choice, 8'900'000, 0.70e-3, 0.39e-3, 10);
    ASSERT_TRUE(clearStreams(choice, 8'900'000));
    // A window a little larger keeps the choice; a much larger one (a 4K
    // frame past the cache) is measured afresh, and there plain loses.
    EXPECT_EQ(clears(choice, 10'000'000, 5e-3, 1e-3, 4), std::vector<bool>(4, true));
    const std::vector<bool> used = clears(choice, 66'000'000, 9e-3, 4e-3, 12);
    EXPECT_FALSE(used[0]);
    EXPECT_TRUE(used[kStoreTrials / 2]);
    EXPECT_TRUE(used.back());
    // Back to a small frame where plain wins.
    EXPECT_FALSE(clears(choice, 2'000'000, 0.1e-3, 0.3e-3, 12).back());
}

// The choice is made on whole frames: a clear-bound frame may favour
// streaming, a heavy scene whose drawing then finds its rows cached favours
// plain stores. When the frames keep taking far longer (or shorter) than at
// the choice, it is measured again; a few odd frames do not do that.
TEST(StoreChoice, AChangedSceneIsMeasuredAgain) {
    StoreChoice choice;
    ASSERT_TRUE(clears(choice, 8'900'000, 0.70e-3, 0.45e-3, 12).back());
    // A few slow frames among the usual ones keep it.
    clears(choice, 8'900'000, 9e-3, 9e-3, kStoreChangedFrames - 1);
    EXPECT_TRUE(clears(choice, 8'900'000, 0.70e-3, 0.45e-3, 4).back());
    // A heavy scene, where plain stores make the faster frame.
    const std::vector<bool> used = clears(choice, 8'900'000, 5.4e-3, 5.8e-3, kStoreChangedFrames + kStoreTrials + 4);
    for (int i = 0; i < kStoreChangedFrames; ++i) EXPECT_TRUE(used[size_t(i)]) << i;
    for (int i = 0; i < kStoreTrials; ++i)
        EXPECT_EQ(used[size_t(kStoreChangedFrames + i)], i >= kStoreTrials / 2) << i;
    EXPECT_FALSE(used.back());
    // And back to the light scene.
    EXPECT_TRUE(clears(choice, 8'900'000, 0.70e-3, 0.45e-3, kStoreChangedFrames + kStoreTrials + 1).back());
}

// The first frame of each way follows a clear of the other way; what it
// took says nothing of either, however fast or slow.
TEST(StoreChoice, TheFirstFrameOfEachWayIsNotCounted) {
    StoreChoice choice;
    for (int i = 0; i < kStoreTrials; ++i) {
        const bool streams = clearStreams(choice, 8'900'000);
        const bool first = i == 0 || i == kStoreTrials / 2;
        recordClearedFrameTime(choice, streams ? (first ? 9e-3 : 1e-3) : (first ? 0.1e-3 : 2e-3));
    }
    EXPECT_TRUE(clearStreams(choice, 8'900'000));
}

TEST(StoreChoice, ReadingsThatAreNotTimesAreIgnored) {
    StoreChoice choice;
    for (int i = 0; i < kStoreTrials; ++i) {
        const bool streams = clearStreams(choice, 1000);
        recordClearedFrameTime(choice, streams ? std::nan("") : 1e-3);
    }
    EXPECT_FALSE(clearStreams(choice, 1000));
}

}  // namespace
