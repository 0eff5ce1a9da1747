/*
 * Drives updateKeyboardTransform with a fixed step of 1/60 second and checks how held letters
 * move, rotate or scale the selected object. Letters are written straight into state.keyDown,
 * while Ctrl travels through the headless platform's message queue. A hold spans frames and makes
 * one undo step; keyboardTransformActive marks it and drops once the keys are released, cancel out
 * or have nothing to act on.
 */
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "platform/headless/headless_control.h"
#include "play/keyboard_transform.h"

namespace {

class KeyboardTransformTest : public ::testing::Test {
protected:
    EditorState state;
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        headlessReset(1280, 720, kDt);
        state.objects.push_back(SceneObject{});
        state.selectedObject = 0;
    }
    void hold(char key, bool down) { state.keyDown[size_t(vk::letter(key))] = down; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) updateKeyboardTransform(state, kDt);
    }
    // Touches no EditorState: the key reaches the code under test only through the platform, and
    // the loop polls until the queue is empty.
    static void setCtrl(bool down) {
        WindowMessage message;
        message.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
        message.key = vk::Control;
        headlessQueueMessage(message);
        WindowMessage out;
        while (platformPollMessage(out)) {
        }
    }
};

TEST_F(KeyboardTransformTest, HoldingLForOneSecondMovesTwoUnitsInOneUndoStep) {
    // 60 frames of 1/60 second at 2 units per second give 2.0, with a single undo label for the
    // whole hold.
    hold('L', true);
    frames(60);
    EXPECT_NEAR(state.objects[0].position.x, 2.0f, 1e-4f);
    EXPECT_EQ(state.objects[0].position.y, 0.0f);
    EXPECT_EQ(state.undoLabels, (std::vector<std::string>{"Keyboard transform"}));
    EXPECT_EQ(state.statusLine, "Move tool: upravuji pozici vybraneho objektu.");
    hold('L', false);
    // Releasing a key only changes keyDown. The hold ends when an update sees it up, so without
    // this frame the next press would continue the old step.
    frames(1);
    EXPECT_FALSE(state.keyboardTransformActive);
    hold('L', true);
    frames(1);
    EXPECT_EQ(state.undoStack.size(), 2u) << "a new hold is a new step";
}

TEST_F(KeyboardTransformTest, OpposingKeysCancelAndEndTheHold) {
    hold('U', true);
    frames(3);
    ASSERT_TRUE(state.keyboardTransformActive);
    const Vec3 before = state.objects[0].position;
    // U stays down while O joins it, so the hold must end through cancelling and not through a
    // release.
    hold('O', true);
    frames(10);
    EXPECT_EQ(state.objects[0].position, before);
    EXPECT_FALSE(state.keyboardTransformActive);
}

TEST_F(KeyboardTransformTest, ToolsRatesAndTheScaleFloor) {
    state.transformTool = kToolRotate;
    hold('I', true);
    frames(60);
    EXPECT_NEAR(state.objects[0].rotation.z, 1.8f, 1e-4f);
    EXPECT_EQ(state.statusLine, "Rotate tool: upravuji rotaci vybraneho objektu.");
    hold('I', false);

    state.transformTool = kToolScale;
    hold('O', true);
    frames(120);  // 1 - 0.9 * 2 would be -0.8
    // The floor is reached halfway, at 1 - 0.9 * 1 = 0.1 after 60 frames; the other 60 show that
    // it holds. Only y is scaled, so x stays 1.
    EXPECT_FLOAT_EQ(state.objects[0].scale.y, 0.1f);
    EXPECT_FLOAT_EQ(state.objects[0].scale.x, 1.0f);
    EXPECT_EQ(state.statusLine, "Scale tool: upravuji velikost vybraneho objektu.");
}

TEST_F(KeyboardTransformTest, CtrlPressedDuringTheHoldSpeedsUp) {
    hold('J', true);
    setCtrl(true);
    frames(60);
    setCtrl(false);
    // With Ctrl the rate is 5 units per second instead of 2, and J moves towards negative x.
    EXPECT_NEAR(state.objects[0].position.x, -5.0f, 1e-3f);
}

TEST_F(KeyboardTransformTest, NothingMovesWithoutAVisualSelectionOrInPlayMode) {
    const struct {
        const char* what;
        void (*setup)(EditorState&);
    } cases[] = {
        {"no visual", [](EditorState& s) { s.objects[0].meshIndex = -1; }},
        {"no selection", [](EditorState& s) { s.selectedObject = -1; }},
        {"selection past the end", [](EditorState& s) { s.selectedObject = 1; }},
        {"play mode", [](EditorState& s) { s.playMode = true; }},
    };
    for (const auto& c : cases) {
        EditorState fresh;
        fresh.objects.push_back(SceneObject{});
        fresh.selectedObject = 0;
        // Set beforehand so that the check below proves the refused update clears the flag, not
        // merely that it was never set.
        fresh.keyboardTransformActive = true;
        c.setup(fresh);
        fresh.keyDown[size_t(vk::letter('L'))] = true;
        updateKeyboardTransform(fresh, kDt);
        EXPECT_EQ(fresh.objects[0].position, (Vec3{0, 0, 0})) << c.what;
        EXPECT_FALSE(fresh.keyboardTransformActive) << c.what;
        EXPECT_TRUE(fresh.undoStack.empty()) << c.what;
    }
    // A kind flag is a visual without a mesh.
    state.objects[0].meshIndex = -1;
    state.objects[0].isCamera = true;
    hold('L', true);
    frames(1);
    EXPECT_GT(state.objects[0].position.x, 0.0f);
}

}  // namespace
