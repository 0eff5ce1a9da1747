#include <gtest/gtest.h>

#include "app/frame_composition.h"
#include "platform/headless/headless_control.h"
#include "scene/templates.h"

namespace {

constexpr uint32_t kGrid = 0x5B5E46;

class FrameCompositionTest : public ::testing::Test {
protected:
    EditorState state;
    void SetUp() override {
        headlessReset(900, 600, 1.0 / 60.0);
        resetToTemplate(state, SceneTemplate::Basic);
    }
    std::vector<uint32_t> presented() {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        headlessLastFrame(pixels, w, h);
        return pixels;
    }
    static int count(const std::vector<uint32_t>& pixels, uint32_t color) {
        return int(std::count(pixels.begin(), pixels.end(), color));
    }
};

TEST_F(FrameCompositionTest, EditorShowsTheSceneViewBetweenThePanels) {
    renderFrame(state);
    const std::vector<uint32_t> frame = presented();
    ASSERT_EQ(frame.size(), 900u * 600u);
    EXPECT_GT(count(frame, kGrid), 0);
    // The chrome covers the window's edges; the scene view lies inside.
    EXPECT_GT(state.viewportRect.left, 0);
    EXPECT_GT(state.viewportRect.top, 0);
    EXPECT_LT(state.viewportRect.right, 900);
}

TEST_F(FrameCompositionTest, HubCoversEverythingUnlessTheRuntimeRuns) {
    state.projectHubShown = true;
    renderFrame(state);
    EXPECT_EQ(count(presented(), kGrid), 0);
    // The runtime wins over the Hub: the scene over the whole window, no grid.
    state.gameRuntime = true;
    state.playMode = true;
    renderFrame(state);
    EXPECT_EQ(state.viewportRect, (Rect{0, 0, 900, 600}));
    const std::vector<uint32_t> frame = presented();
    EXPECT_EQ(count(frame, kGrid), 0);
    EXPECT_EQ(count(frame, 0x221B16), 0);  // no chrome, no frame clear left showing
}

TEST_F(FrameCompositionTest, MinimisedWindowDrawsIntoTheOldBufferAndPresentsNothing) {
    renderFrame(state);
    const std::vector<uint32_t> before = presented();
    const Rect viewport = state.viewportRect;
    headlessSetClientSize(0, 0);
    state.objects[2].position.x += 1.0f;
    renderFrame(state);
    EXPECT_EQ(state.frame.width, 900);
    EXPECT_EQ(presented(), before);
    // The panels keep their sizes for when the window comes back.
    EXPECT_EQ(state.viewportRect, viewport);
}

}  // namespace
