// Play mode's lifecycle: what starting sets aside and resets, what stopping
// puts back, the game runtime's stop without a copy, and the P key in each
// editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shortcuts.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/behaviours.h"
#include "play/play_mode.h"
#include "play/update_frame.h"
#include "scene/object_line.h"
#include "scene/templates.h"
#include "scene/undo.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class PlayModeTest : public ::testing::Test {
protected:
    EditorState state;

    void SetUp() override {
        headlessReset(1280, 720, kDt);
        resetToTemplate(state, SceneTemplate::Basic);
    }
    // Objects are compared as the text lines formatObjectLine makes of them, so one comparison
    // covers the whole list, its order and its length.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const SceneObject& o : state.objects) out.push_back(formatObjectLine(state, o));
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) updateFrame(state, kDt);
    }
};

TEST_F(PlayModeTest, StoppingPutsBackEverythingTheGameChanged) {
    SceneObject text;
    text.name = "ScoreLabel";
    text.isText = true;
    text.hasShape = false;
    text.meshIndex = -1;
    text.text = "Body";
    state.objects.push_back(text);
    state.objects[2].velocity = {1, 2, 3};  // set aside as it is, velocity and all
    state.objects[4].hasGravitation = true;
    state.camera.position = {1, 2, 3};
    state.camera.yaw = 0.5f;
    state.time = 7.0f;
    state.selectedObject = 3;
    pushUndo(state, "Add cube");
    const std::vector<std::string> before = lines();

    // Four unfinished editor gestures at once: starting play has to drop each, or a drag begun in
    // the editor would carry on into the game.
    state.gizmoDragging = state.hierarchyPressed = state.fileDragging = state.keyboardTransformActive = true;
    startPlayMode(state);
    EXPECT_EQ(state.statusLine, "Play mode zapnuty: stav sceny byl ulozen.");
    EXPECT_TRUE(state.playMode && state.playSnapshotTaken);
    EXPECT_EQ(state.time, 0.0f);
    EXPECT_EQ(state.objects[2].velocity, (Vec3{0, 0, 0}));
    // Starting rewrites the label from "Body" to the score. The copy of the scene must be made
    // before that, or stopping would bring back the score text.
    EXPECT_EQ(state.objects.back().text, "Score: 0");
    EXPECT_FALSE(state.gizmoDragging || state.hierarchyPressed || state.fileDragging || state.keyboardTransformActive);

    state.keyDown[size_t(vk::letter('W'))] = true;  // flies the editor camera during the game
    frames(30);
    state.score = 4;
    updateScoreText(state);
    // The game hides an object, adds one, moves the selection and pushes an undo step, so stopping
    // has to undo changes to the list as well as to fields.
    state.objects[3].active = false;
    state.objects.push_back(SceneObject{});
    state.selectedObject = 6;
    pushUndo(state, "Add cube");
    // Guards the comparison after the stop: had the game changed nothing, equal lines would prove
    // nothing.
    ASSERT_NE(lines(), before);

    runShortcut(state, vk::letter('P'));
    EXPECT_EQ(state.statusLine, "Edit mode zapnuty: scena obnovena do stavu pred spustenim hry.");
    EXPECT_FALSE(state.playMode || state.playSnapshotTaken);
    EXPECT_TRUE(state.playSnapshot.empty());
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(state.camera.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(state.camera.yaw, 0.5f);
    EXPECT_EQ(state.time, 7.0f);
    EXPECT_EQ(state.selectedObject, 3);
    // One step was pushed before the start and one during the game; the undo stack is not part of
    // what stopping restores.
    EXPECT_EQ(state.undoStack.size(), 2u) << "the history is kept, the game's step too";
}

TEST_F(PlayModeTest, TheSavedSelectionIsClampedToTheRestoredList) {
    struct Case {
        int objects, saved, restored;
    };
    // With three objects the valid range is 0 to 2, so a saved -1 becomes 0 and a saved 9 becomes
    // 2. An empty list has no valid index and gives -1.
    const Case cases[] = {{3, -1, 0}, {3, 2, 2}, {3, 9, 2}, {0, 0, -1}, {0, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objects << " objects, saved " << c.saved);
        state.objects.resize(size_t(c.objects));
        state.selectedObject = c.saved;
        startPlayMode(state);
        // Index 5 is valid in the game's list of seven, so a clamp against that list instead of
        // the restored one would show up here.
        state.objects.resize(7);
        state.selectedObject = 5;
        stopPlayMode(state);
        EXPECT_EQ(state.selectedObject, c.restored);
    }
}

TEST_F(PlayModeTest, TheGameRuntimeStopsWithoutACopyAndNeverStartsAgain) {
    // Play mode is switched on by hand, without startPlayMode, so playSnapshotTaken stays false
    // and stopping has no copy to restore from.
    state.gameRuntime = true;
    state.playMode = true;
    state.objects[2].position = {9, 9, 9};
    runShortcut(state, vk::letter('P'));
    EXPECT_FALSE(state.playMode);
    EXPECT_EQ(state.statusLine, "Edit mode zapnuty.");
    EXPECT_EQ(state.objects[2].position, (Vec3{9, 9, 9})) << "the scene stays as the game left it";

    runShortcut(state, vk::letter('P'));
    EXPECT_FALSE(state.playMode) << "the game stays frozen";
    EXPECT_EQ(state.statusLine, "Edit mode zapnuty.");
    // Called directly as well, because the refusal has to hold in startPlayMode itself and not
    // only behind the P key.
    startPlayMode(state);
    EXPECT_FALSE(state.playMode);
    EXPECT_FALSE(state.playSnapshotTaken);
}

TEST_F(PlayModeTest, PStartsOnlyInTheSceneEditor) {
    struct Case {
        int mode;
        bool starts;
        const char* status;
    };
    const Case cases[] = {
        {kModeScene, true, "Play mode zapnuty: stav sceny byl ulozen."},
        {kModePrefab, false, "Play mode se spousti jen ve Scene editoru."},
        {kModeBlueprint, false, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cases share one state and the first really starts the game. Without this reset, P in
        // the next case would find play mode on and stop it instead of trying to start.
        state.playMode = false;
        state.playSnapshotTaken = false;
        state.editorMode = c.mode;
        state.statusLine = "unchanged";
        runShortcut(state, vk::letter('P'));
        EXPECT_EQ(state.playMode, c.starts);
        EXPECT_EQ(state.statusLine, c.status);
    }
}

TEST_F(PlayModeTest, TheSimulationRunsOnlyWhilePlaying) {
    // The turn is measured from the template's own angle. Ten edit-mode frames must leave it
    // alone; ten played ones add 10/60, about 0.167, at speed 1.
    const float spin = state.objects[2].rotation.y;  // PlayerCube turns at speed 1
    frames(10);
    EXPECT_EQ(state.objects[2].rotation.y, spin);
    startPlayMode(state);
    frames(10);
    EXPECT_NEAR(state.objects[2].rotation.y, spin + 10 * kDt, 1e-5f);
    EXPECT_NEAR(state.time, 10 * kDt, 1e-6f);
}

TEST_F(PlayModeTest, EachRunOfPlayModeContinuesTheRandomSequence) {
    startPlayMode(state);
    state.score = 3;
    // Moves the generator on during the game, so that a stop restoring the earlier value would be
    // noticed. The score, by contrast, goes back to 0 at the next start.
    nextRandom(state);
    const uint32_t after = state.randomState;
    stopPlayMode(state);
    EXPECT_EQ(state.randomState, after) << "not restored";
    startPlayMode(state);
    EXPECT_EQ(state.randomState, after);
    EXPECT_EQ(state.score, 0);
}

}  // namespace
