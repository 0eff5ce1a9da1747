/*
 * Checks the undo history, which is kept in two parallel stacks, one with copies of the object
 * list and one with the selections. pushUndo has to run before a change, since it saves the state
 * as it is at that moment; undoLast takes the newest pair and puts it back. The tests cover the
 * limit of the history, the cases in which nothing is recorded, the clamping of the selection and
 * the editor flags that an undo resets.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/object_commands.h"
#include "scene/undo.h"

namespace {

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

TEST(Undo, KeepsTheNewestSixtyFourEdits) {
    EditorState state = sceneOf(1);
    // Edit k renames the object to Edit<k> after recording.
    for (int k = 1; k <= 65; ++k) {
        // Before edit k the name is still Edit<k-1>. The 65th push drops the oldest copy, Object0,
        // so 64 undos end at Edit1.
        pushUndo(state, "Rename object");
        state.objects[0].name = "Edit" + std::to_string(k);
    }
    EXPECT_EQ(state.undoStack.size(), 64u);
    EXPECT_EQ(state.undoSelections.size(), 64u);
    for (int press = 1; press <= 64; ++press) {
        undoLast(state);
        EXPECT_EQ(state.statusLine, "Ctrl+Z: posledni zmena sceny byla vracena.");
    }
    EXPECT_EQ(state.objects[0].name, "Edit1") << "the state after the first edit";
    undoLast(state);
    EXPECT_EQ(state.statusLine, "Ctrl+Z: neni co vratit.");
    EXPECT_EQ(state.objects[0].name, "Edit1");
}

TEST(Undo, RecordsNothingForAnEmptySceneOrInTheGameRuntime) {
    EditorState empty = sceneOf(0);
    // The cube is added, but with no objects beforehand there is nothing to save, so this step
    // cannot be undone.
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
    // Removing the last of four objects moves the selection from 3 to 2; the undo restores the
    // saved 3, not the 2.
    deleteSelectedObject(state);
    EXPECT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.selectedObject, 2);
    undoLast(state);
    EXPECT_EQ(state.objects.size(), 4u);
    EXPECT_EQ(state.objects[3].name, "Object3");
    EXPECT_EQ(state.selectedObject, 3);

    state.selectedObject = -1;
    pushUndo(state, "Gizmo transform");
    state.selectedObject = 2;
    undoLast(state);
    EXPECT_EQ(state.selectedObject, 0) << "a saved -1 comes back as 0";

    // A saved selection past the restored list is clamped to its last index.
    state.undoStack.push_back({SceneObject{}});
    // Both stacks are filled by hand, because their last entries are read as a pair.
    state.undoSelections.push_back(9);
    undoLast(state);
    EXPECT_EQ(state.selectedObject, 0);
}

TEST(Undo, EndsIndexedInteractionsAndMarksThePrefab) {
    EditorState state = sceneOf(2);
    state.editorMode = kModePrefab;
    pushUndo(state, "Gizmo transform");
    EXPECT_TRUE(state.prefabDirty);

    // Recording has set the flag already; clearing it shows that the undo marks the prefab by
    // itself.
    state.prefabDirty = false;
    // Such interactions may refer to objects by index, and the undo replaces the list under them,
    // so they have to end.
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
    state.objects[1].scripts = {"A"};
    pushUndo(state, "Add script");
    // The copy must own its script list. If it shared the list with the scene, the new B would
    // show up after the undo.
    state.objects[1].scripts.push_back("B");
    state.objects.pop_back();
    undoLast(state);
    ASSERT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.objects[1].scripts, std::vector<std::string>{"A"});
}

}  // namespace
