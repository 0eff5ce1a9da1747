#include <gtest/gtest.h>

#include "app/frame_composition.h"
#include "editor/chrome.h"
#include "editor/layout.h"
#include "render/frame_buffer.h"
#include "render/scene_view.h"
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

// The view clears only its viewport because the panels paint everything
// around it: at any window size, with the text of a selected Text object
// running out of the viewport, the frame is the one a whole clear gives,
// and nothing of an earlier frame is left showing.
TEST_F(FrameCompositionTest, PanelsCoverWhatTheViewportClearLeaves) {
    SceneObject text;
    text.name = "Label";
    text.isText = true;
    text.text = std::string(60, 'W');
    text.textSize = 40;
    text.position = {6, 2, 0};
    state.objects.push_back(text);
    state.selectedObject = int(state.objects.size()) - 1;
    const std::pair<int, int> sizes[] = {{1360, 820}, {900, 600}, {640, 400}, {320, 240}, {120, 80}, {2560, 1440}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        headlessSetClientSize(w, h);
        for (bool playing : {false, true}) {
            state.playMode = playing;
            ensureFrameBuffer(state.frame, w, h);
            std::fill(state.frame.pixels.begin(), state.frame.pixels.end(), 0x010203u);
            renderFrame(state);
            const std::vector<uint32_t> shown = presented();
            EXPECT_EQ(count(shown, 0x010203u), 0);
            computeViewportRect(state, w, h);
            drawSceneView(state);  // the whole buffer cleared first
            drawEditorChrome(state);
            EXPECT_TRUE(state.frame.pixels == shown);
        }
    }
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
