/*
 * Tests the undo and redo history kept in EditorState. pushUndo saves the scene as it is, so it
 * has to be called before the edit; undoLast brings back the newest saved scene and leaves a redo
 * step, and redoLast does the reverse. Scenes, selections and labels sit in separate lists that
 * must grow and shrink together. The tests fill a state by hand, edit its objects directly and
 * judge the outcome by the objects, the selection and the status line.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/object_commands.h"
#include "scene/undo.h"

namespace {

// Names count from 0: sceneOf(3) holds Object0, Object1 and Object2, with the first one selected.
EditorState sceneOf(int count) {
    EditorState state;
    for (int i = 0; i < count; ++i) {
        SceneObject o;
        o.name = "Object" + std::to_string(i);
        state.objects.push_back(o);
    }
    state.selectedObject = 0;
    return state;
}

// Snapshot k is the scene before edit k, so the first holds Object0 and the second holds Edit1.
// The 65th push drops the first, and 64 undos therefore end at Edit1, not at Object0.
TEST(Undo, KeepsTheNewestSixtyFourEdits) {
    EditorState state = sceneOf(1);
    // Edit k renames the object to Edit<k> after recording.
    for (int k = 1; k <= 65; ++k) {
        pushUndo(state, "Rename object");
        state.objects[0].name = "Edit" + std::to_string(k);
    }
    EXPECT_EQ(state.undoStack.size(), 64u);
    // The selections must be trimmed together with the scenes, or each scene would come back with
    // a neighbour's selection.
    EXPECT_EQ(state.undoSelections.size(), 64u);
    for (int press = 1; press <= 64; ++press) {
        undoLast(state);
        EXPECT_EQ(state.statusLine, "Ctrl+Z: posledni zmena sceny byla vracena.");
    }
    EXPECT_EQ(state.objects[0].name, "Edit1") << "the state after the first edit";
    // With the history used up, undo changes the status line and leaves the scene alone.
    undoLast(state);
    EXPECT_EQ(state.statusLine, "Ctrl+Z: neni co vratit.");
    EXPECT_EQ(state.objects[0].name, "Edit1");
}

TEST(Undo, RecordsNothingForAnEmptySceneOrInTheGameRuntime) {
    EditorState empty = sceneOf(0);
    // An empty scene is not recorded, so adding its first object leaves nothing to undo and the
    // cube stays below.
    addCubeObject(empty);
    EXPECT_TRUE(empty.undoStack.empty());
    EXPECT_EQ(empty.objects.size(), 1u);
    undoLast(empty);
    EXPECT_EQ(empty.statusLine, "Ctrl+Z: neni co vratit.");
    EXPECT_EQ(empty.objects.size(), 1u);

    EditorState runtime = sceneOf(3);
    runtime.gameRuntime = true;
    pushUndo(runtime, "Add cube");
    EXPECT_TRUE(runtime.undoStack.empty());
}

TEST(Undo, RestoresSelectionClamped) {
    EditorState state = sceneOf(4);
    state.selectedObject = 3;
    // The delete command records its own undo step before it removes the object. Index 3 was the
    // last of four, so the selection drops to 2, the new last one.
    deleteSelectedObject(state);
    EXPECT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.selectedObject, 2);
    undoLast(state);
    EXPECT_EQ(state.objects.size(), 4u);
    EXPECT_EQ(state.objects[3].name, "Object3");
    EXPECT_EQ(state.selectedObject, 3);

    state.selectedObject = -1;
    // The step saves the selection of this moment, -1; the change to 2 on the next line comes too
    // late to be part of it.
    pushUndo(state, "Gizmo transform");
    state.selectedObject = 2;
    undoLast(state);
    EXPECT_EQ(state.selectedObject, 0) << "a saved -1 comes back as 0";

    // A saved selection past the restored list is clamped to its last index.
    state.undoStack.push_back({SceneObject{}});
    // The restored list holds one object, so 9 comes down to 0.
    state.undoSelections.push_back(9);
    undoLast(state);
    EXPECT_EQ(state.selectedObject, 0);
}

TEST(Undo, EndsIndexedInteractionsAndMarksThePrefab) {
    EditorState state = sceneOf(2);
    state.editorMode = kModePrefab;
    // Recording an edit in the Prefab editor is enough to mark the prefab, before anything is
    // undone.
    pushUndo(state, "Gizmo transform");
    EXPECT_TRUE(state.prefabDirty);

    // Cleared so that the next check proves undoLast sets the mark by itself.
    state.prefabDirty = false;
    // A drag or press under way may refer to an object or row by index. Undo can swap in a list of
    // another length or order, so it has to end them all.
    state.gizmoDragging = state.hierarchyPressed = state.hierarchyDragging = true;
    state.filePressed = state.fileDragging = state.componentSearchOpen = true;
    undoLast(state);
    EXPECT_TRUE(state.prefabDirty);
    EXPECT_FALSE(state.gizmoDragging);
    EXPECT_FALSE(state.hierarchyPressed);
    EXPECT_FALSE(state.hierarchyDragging);
    EXPECT_FALSE(state.filePressed);
    EXPECT_FALSE(state.fileDragging);
    EXPECT_FALSE(state.componentSearchOpen);

    EditorState scene = sceneOf(2);
    pushUndo(scene, "Add cube");
    undoLast(scene);
    EXPECT_FALSE(scene.prefabDirty) << "only the Prefab editor has a prefab to mark";
}

TEST(Undo, SnapshotsAreCopiesOfTheWholeScene) {
    EditorState state = sceneOf(2);
    // The edits below change a vector inside an object and then remove that object. Both come back
    // only if the snapshot shares no data with the live scene.
    state.objects[1].scripts = {"A"};
    pushUndo(state, "Add script");
    state.objects[1].scripts.push_back("B");
    state.objects.pop_back();
    undoLast(state);
    ASSERT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.objects[1].scripts, std::vector<std::string>{"A"});
}

// Scenes told apart by the first object's name, and the selection.
struct Step {
    std::string name;
    int selection;
    // The defaulted comparison covers both the name and the selection.
    bool operator==(const Step&) const = default;
};
// Reads the first object, so the scene must not be empty.
Step stepOf(const EditorState& state) { return {state.objects[0].name, state.selectedObject}; }

TEST(Redo, WalksBackAndForthThroughTheSameScenes) {
    EditorState state = sceneOf(3);
    // seen[0] is the start and seen[k] the scene after edit k: Object0 with selection 0, then
    // Edit1 with 0, Edit2 with 1 and Edit3 with 2.
    std::vector<Step> seen{stepOf(state)};
    for (int k = 1; k <= 3; ++k) {
        pushUndo(state, "Rename object");
        state.objects[0].name = "Edit" + std::to_string(k);
        state.selectedObject = k - 1;
        seen.push_back(stepOf(state));
    }
    // Three undos visit seen[2], seen[1] and seen[0]. The counter is a signed int because it has
    // to pass below zero to end the loop.
    for (int k = 2; k >= 0; --k) {
        undoLast(state);
        EXPECT_EQ(stepOf(state).name, seen[size_t(k)].name);
    }
    EXPECT_EQ(state.redoStack.size(), 3u);
    // The label travels with its step, so a redo step still names the edit it repeats.
    EXPECT_EQ(state.redoLabels, std::vector<std::string>(3, "Rename object"));
    for (int k = 1; k <= 3; ++k) {
        redoLast(state);
        EXPECT_EQ(state.statusLine, "Ctrl+Y: zmena sceny byla znovu provedena.");
        EXPECT_EQ(stepOf(state).name, seen[size_t(k)].name);
    }
    // The first undo left Edit3 with selection 2 as its redo step, and that is the step reached
    // last.
    EXPECT_EQ(stepOf(state), seen.back()) << "the last redo brings back the selection too";
    EXPECT_EQ(state.undoStack.size(), 3u);
    redoLast(state);
    EXPECT_EQ(state.statusLine, "Ctrl+Y: neni co znovu provest.");
    EXPECT_EQ(stepOf(state), seen.back());
}

TEST(Redo, IsEmptiedByANewEditButNotByARefusedOne) {
    EditorState state = sceneOf(2);
    pushUndo(state, "Add cube");
    pushUndo(state, "Add cube");
    undoLast(state);
    undoLast(state);
    // Makes sure there are redo steps to lose before the two kinds of push are compared.
    ASSERT_EQ(state.redoStack.size(), 2u);

    // The game runtime records nothing, so nothing is lost either.
    state.gameRuntime = true;
    pushUndo(state, "Add cube");
    EXPECT_EQ(state.redoStack.size(), 2u);
    state.gameRuntime = false;

    // A new edit branches off from the undone steps, so all three redo lists are emptied together.
    // The two "Add cube" steps had already left the undo side, which leaves one label.
    pushUndo(state, "Delete object");
    EXPECT_TRUE(state.redoStack.empty() && state.redoSelections.empty() && state.redoLabels.empty());
    EXPECT_EQ(state.undoLabels, std::vector<std::string>{"Delete object"});
}

TEST(Redo, UndoAndRedoTogetherHoldAtMostTheLimit) {
    EditorState state = sceneOf(1);
    // Ten pushes more than the limit, so the undo side is exactly full when the undos begin.
    for (int k = 0; k < kUndoLimit + 10; ++k) pushUndo(state, "Gizmo transform");
    for (int k = 0; k < 20; ++k) {
        undoLast(state);
        // An undo moves one step across and creates none: after 20 of them 20 steps are on the
        // redo side and the rest on the undo side.
        EXPECT_EQ(state.undoStack.size() + state.redoStack.size(), size_t(kUndoLimit));
    }
    for (int k = 0; k < 5; ++k) redoLast(state);
    EXPECT_EQ(state.undoStack.size() + state.redoStack.size(), size_t(kUndoLimit));
    pushUndo(state, "Gizmo transform");
    // Twenty steps went over, five came back and the push adds one; the fifteen left on the redo
    // side are dropped by that push.
    EXPECT_EQ(state.undoStack.size(), size_t(kUndoLimit - 20 + 5 + 1));
    EXPECT_TRUE(state.redoStack.empty());
}

TEST(Redo, EndsIndexedInteractionsClampsAndMarksThePrefab) {
    EditorState state = sceneOf(3);
    state.editorMode = kModePrefab;
    state.selectedObject = 2;
    // The snapshot holds three objects. The undo below puts them back and leaves the two-object
    // scene as the redo step.
    pushUndo(state, "Delete object");
    state.objects.pop_back();
    state.selectedObject = 1;
    undoLast(state);
    // The redo step is the one-object-shorter scene with the selection at
    // the undo (2): clamped to the shorter list.
    state.selectedObject = 2;
    state.prefabDirty = false;
    state.gizmoDragging = state.hierarchyPressed = state.hierarchyDragging = true;
    state.filePressed = state.fileDragging = state.componentSearchOpen = true;
    redoLast(state);
    EXPECT_EQ(state.objects.size(), 2u);
    // The selection of 2 set before the redo does not survive: two objects are left, and 1 is the
    // last valid index.
    EXPECT_EQ(state.selectedObject, 1);
    EXPECT_TRUE(state.prefabDirty);
    EXPECT_FALSE(state.gizmoDragging || state.hierarchyPressed || state.hierarchyDragging);
    EXPECT_FALSE(state.filePressed || state.fileDragging || state.componentSearchOpen);
}

}  // namespace
