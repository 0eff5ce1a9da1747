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
        recordClearTime(choice, streams ? streaming : plain);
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
        // The trials alternate, four clears each way.
        for (int i = 0; i < kStoreTrials; ++i) EXPECT_EQ(used[size_t(i)], i % 2 == 1) << i;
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
    EXPECT_TRUE(used[1]);
    EXPECT_TRUE(used.back());
    // Back to a small frame where plain wins.
    EXPECT_FALSE(clears(choice, 2'000'000, 0.1e-3, 0.3e-3, 12).back());
}

TEST(StoreChoice, ReadingsThatAreNotTimesAreIgnored) {
    StoreChoice choice;
    for (int i = 0; i < kStoreTrials; ++i) {
        const bool streams = clearStreams(choice, 1000);
        recordClearTime(choice, streams ? std::nan("") : 1e-3);
    }
    EXPECT_FALSE(clearStreams(choice, 1000));
}

}  // namespace
