/*
 * Takes the editor through its Scene, Prefab and Blueprint modes and checks what a change of mode
 * keeps, saves or drops. Opening a prefab sets aside the scene's objects, selection, camera and
 * undo and redo steps, and puts the prefab's objects in their place; leaving saves a changed
 * prefab first and then puts the scene back. The Blueprint editor has its own nodes and leaves the
 * scene in state.objects untouched. The dirty flags record unsaved changes, so tests that change
 * objects or nodes directly call pushUndo or set the flag themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/app.h"
#include "blueprint/blueprint_file.h"
#include "blueprint/editor_modes.h"
#include "editor/shortcuts.h"
#include "play/play_mode.h"
#include "project/project.h"
#include "project/project_fixture.h"
#include "platform/headless/headless_control.h"
#include "scene/prefab_file.h"
#include "scene/scene_file.h"
#include "scene/undo.h"

namespace {

namespace fs = std::filesystem;

SceneObject object(const std::string& name, float x = 0.0f, int parent = -1) {
    SceneObject o;
    o.name = name;
    o.position = Vec3{x, 0, 0};
    o.parentIndex = parent;
    return o;
}

class EditorModesTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        state.projectFolder = makeProject("Game");
        state.filesRoot = state.projectFolder + "/Files";
        state.filesFolder = state.filesRoot;
        // The scene that is set aside: three objects, the third selected,
        // a camera of its own and one step of history.
        state.objects = {object("Camera"), object("Light"), object("Tree", 5)};
        state.selectedObject = 2;
        state.camera.position = Vec3{1, 2, 3};
        state.camera.yaw = 0.5f;
        state.camera.pitch = -0.25f;
        // One step, so that an undo in the Prefab editor that reached the scene's history would
        // show. It also counts as an unsaved change of the scene.
        pushUndo(state, "Scene step");
        // The last argument, 0 for Lid, makes Crate its parent; the index must survive saving.
        writePrefab("Crate.prefab", {object("Crate", 1), object("Lid", 2, 0)});
        writePrefab("Lamp.prefab", {object("Lamp", 3)});
    }

    std::string file(const std::string& name) const { return state.filesRoot + "/" + name; }
    void writePrefab(const std::string& name, const std::vector<SceneObject>& objects) {
        ASSERT_TRUE(writePrefabObjects(state, file(name), objects, state.projectFolder));
    }
    std::vector<SceneObject> prefabOnDisk(const std::string& name) {
        std::vector<SceneObject> out;
        readPrefabObjects(state, file(name), out);
        return out;
    }
    // Compares what leaving the Prefab editor has to restore with the values from SetUp. The
    // set-aside copies must be empty as well, since they belong to one visit. A test that adds
    // scene steps or renames the tree needs checks of its own.
    void expectSceneBack() {
        EXPECT_EQ(state.editorMode, kModeScene);
        ASSERT_EQ(state.objects.size(), 3u);
        EXPECT_EQ(state.objects[2].name, "Tree");
        EXPECT_EQ(state.selectedObject, 2);
        EXPECT_EQ(state.camera.position.z, 3.0f);
        EXPECT_EQ(state.camera.yaw, 0.5f);
        EXPECT_EQ(state.camera.pitch, -0.25f);
        ASSERT_EQ(state.undoStack.size(), 1u);
        EXPECT_EQ(state.undoLabels, std::vector<std::string>{"Scene step"});
        EXPECT_TRUE(state.prefabSavedObjects.empty());
        EXPECT_TRUE(state.prefabSavedUndoStack.empty());
        EXPECT_TRUE(state.prefabPath.empty());
        EXPECT_TRUE(state.prefabName.empty());
    }
};

TEST_F(EditorModesTest, AnEditedPrefabIsSavedOnLeavingAndTheSceneComesBack) {
    openPrefabEditor(state, file("Crate.prefab"));
    EXPECT_EQ(state.statusLine, "Otevren Prefab editor: Crate.prefab");
    EXPECT_EQ(state.editorMode, kModePrefab);
    ASSERT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_TRUE(state.undoStack.empty());
    EXPECT_EQ(state.camera.position.z, 3.0f);  // the camera is not moved

    pushUndo(state, "Move");
    state.objects[1].position.x = 9;
    // pushUndo sets the flag, not the write to position on the line before.
    EXPECT_TRUE(state.prefabDirty);
    // Moved far from the scene's camera, so z = 3 after leaving can only come from the set-aside
    // copy.
    state.camera.position = Vec3{0, 0, -50};
    leavePrefabEditor(state);

    EXPECT_EQ(state.statusLine, "Zpet do Scene editoru.");
    expectSceneBack();
    EXPECT_FALSE(state.prefabDirty);
    const std::vector<SceneObject> saved = prefabOnDisk("Crate.prefab");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].position.x, 9.0f);
    EXPECT_EQ(saved[1].parentIndex, 0);
}

TEST_F(EditorModesTest, LeavingWithoutChangesWritesNothing) {
    const fs::path crate = file("Crate.prefab");
    const std::string before = readBytes(crate.string());
    const auto time = fs::last_write_time(crate) - std::chrono::hours(1);
    // Set an hour back, so that a write would change the time even on a clock with coarse steps.
    // The bytes alone would not show a rewrite with the same content.
    fs::last_write_time(crate, time);
    openPrefabEditor(state, crate.string());
    state.selectedObject = 1;  // a selection is no change
    leavePrefabEditor(state);
    expectSceneBack();
    EXPECT_EQ(readBytes(crate.string()), before);
    EXPECT_EQ(fs::last_write_time(crate), time);
}

TEST_F(EditorModesTest, UndoInThePrefabEditorReachesOnlyPrefabSteps) {
    openPrefabEditor(state, file("Crate.prefab"));
    // The scene's step exists but is set aside, so there is nothing to undo.
    undoLast(state);
    EXPECT_EQ(state.statusLine, "Ctrl+Z: neni co vratit.");
    EXPECT_EQ(state.objects[0].name, "Crate");
    pushUndo(state, "Rename");
    state.objects[0].name = "Box";
    state.prefabDirty = false;  // as after a save
    // An undo is itself a change against the saved file, so it sets the flag again.
    undoLast(state);
    EXPECT_EQ(state.objects[0].name, "Crate");
    EXPECT_TRUE(state.prefabDirty);
    EXPECT_TRUE(state.undoStack.empty());
    leavePrefabEditor(state);
    expectSceneBack();
}

TEST_F(EditorModesTest, TheScenesRedoStepsAreSetAsideAndComeBack) {
    // A scene with one step to redo: the Prefab editor neither shows it nor
    // loses it, and its own redo steps stay behind when it is left.
    pushUndo(state, "Rename tree");
    state.objects[2].name = "Oak";
    // Undoing moves the rename to the redo stack and leaves the tree named Tree; undoBefore is
    // then the fixture's one step.
    undoLast(state);
    ASSERT_EQ(state.redoStack.size(), 1u);
    const std::vector<std::string> undoBefore = state.undoLabels;

    openPrefabEditor(state, file("Crate.prefab"));
    EXPECT_TRUE(state.redoStack.empty());
    redoLast(state);
    EXPECT_EQ(state.statusLine, "Ctrl+Y: neni co znovu provest.");
    pushUndo(state, "Move");
    state.objects[1].position.x = 4;
    undoLast(state);
    // The prefab now has a redo step of its own, which has to be gone after leaving; Rename tree
    // must be the one that returns.
    ASSERT_EQ(state.redoStack.size(), 1u);
    leavePrefabEditor(state);

    EXPECT_EQ(state.undoLabels, undoBefore);
    ASSERT_EQ(state.redoStack.size(), 1u);
    EXPECT_EQ(state.redoLabels, std::vector<std::string>{"Rename tree"});
    redoLast(state);
    EXPECT_EQ(state.objects[2].name, "Oak");
    EXPECT_TRUE(state.prefabSavedRedoStack.empty());
}

TEST_F(EditorModesTest, AProjectChangeForgetsEverythingThePrefabEditorSetAside) {
    pushUndo(state, "Rename tree");
    // One step undone and one left, so that both the undo and the redo stack have something to set
    // aside.
    undoLast(state);
    openPrefabEditor(state, file("Crate.prefab"));
    ASSERT_FALSE(state.prefabSavedUndoStack.empty());
    ASSERT_FALSE(state.prefabSavedRedoStack.empty());
    // Called without leaving the Prefab editor first, so this call has to empty the set-aside
    // fields itself.
    resetEditorForProjectChange(state);
    EXPECT_EQ(state.editorMode, kModeScene);
    EXPECT_TRUE(state.prefabSavedObjects.empty());
    EXPECT_TRUE(state.prefabSavedUndoStack.empty());
    EXPECT_TRUE(state.prefabSavedRedoStack.empty());
    EXPECT_TRUE(state.prefabSavedRedoLabels.empty());
    EXPECT_TRUE(state.prefabPath.empty());
}

TEST_F(EditorModesTest, ClosingTheWindowInThePrefabEditorSavesTheSceneNotThePrefab) {
    // The scene has an unsaved change (the step of the fixture); the window
    // is closed while a changed prefab is open, and the question is answered
    // "Ano". The prefab is saved as leaving saves it, and the scene file gets
    // the scene's three objects, never the prefab's two.
    state.currentScenePath = state.projectFolder + "/Files/Scenes/Main.scene";
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    state.objects[0].position.x = 7;
    // Queued before the message, because the question is asked while handleWindowMessage runs.
    headlessQueueBoxAnswer(BoxAnswer::Yes);
    WindowMessage close;
    close.kind = MessageKind::Destroy;
    handleWindowMessage(state, close);

    EXPECT_EQ(state.editorMode, kModeScene);
    const std::vector<SceneObject> prefab = prefabOnDisk("Crate.prefab");
    ASSERT_EQ(prefab.size(), 2u);
    EXPECT_EQ(prefab[0].position.x, 7.0f);
    // A second EditorState, so the objects come from the file and not from memory.
    EditorState reread;
    ASSERT_TRUE(readSceneFile(reread, state.currentScenePath));
    ASSERT_EQ(reread.objects.size(), 3u);
    EXPECT_EQ(reread.objects[2].name, "Tree");
}

TEST_F(EditorModesTest, ASecondPrefabSavesTheFirstAndSetsAsideTheScene) {
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Delete");
    state.objects.pop_back();
    // state.objects holds Crate's objects at this point. Were they set aside in place of the
    // scene, expectSceneBack at the end would find Crate and not the tree.
    openPrefabEditor(state, file("Lamp.prefab"));
    EXPECT_EQ(state.statusLine, "Otevren Prefab editor: Lamp.prefab");
    EXPECT_EQ(prefabOnDisk("Crate.prefab").size(), 1u);
    ASSERT_EQ(state.objects.size(), 1u);
    EXPECT_EQ(state.objects[0].name, "Lamp");
    EXPECT_FALSE(state.prefabDirty);
    EXPECT_TRUE(state.undoStack.empty());
    leavePrefabEditor(state);
    expectSceneBack();
}

TEST_F(EditorModesTest, ReopeningTheChangedPrefabShowsWhatWasSaved) {
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    state.objects[0].position.x = 42;
    // The save must come before the read: the file still holds x = 1, and reading it first would
    // lose the 42.
    openPrefabEditor(state, file("Crate.prefab"));
    EXPECT_EQ(state.objects[0].position.x, 42.0f);
    EXPECT_TRUE(state.undoStack.empty());
    leavePrefabEditor(state);
    expectSceneBack();
}

TEST_F(EditorModesTest, TheSetAsideSelectionIsClampedToTheScene) {
    struct Case {
        int saved;
        size_t sceneSize;
        int expected;
    };
    for (const Case c : {Case{7, 3, 2}, Case{-1, 3, 0}, Case{1, 3, 1}, Case{4, 0, -1}}) {
        EditorState s;
        s.projectFolder = state.projectFolder;
        s.objects.assign(c.sceneSize, object("o"));
        openPrefabEditor(s, file("Lamp.prefab"));
        ASSERT_EQ(s.editorMode, kModePrefab);
        // Overwritten while the editor is open, to try values that do not fit the scene. Past the
        // end gives the last object, 7 of 3 becoming 2; -1 gives the first; in an empty scene the
        // result is -1.
        s.prefabSavedSelection = c.saved;
        leavePrefabEditor(s);
        EXPECT_EQ(s.selectedObject, c.expected) << "saved " << c.saved << " of " << c.sceneSize;
    }
}

TEST_F(EditorModesTest, APrefabThatCannotBeReadChangesNothing) {
    // A prefab with only its header counts as unreadable, whereas a blueprint with only its header
    // reads as the default graph.
    makeFile("Game/Files/Empty.prefab", "\xEF\xBB\xBFVIZORUROVO_PREFAB\t1\r\n");
    makeFolder("Game/Files/Folder.prefab");
    for (const char* name : {"Missing.prefab", "Empty.prefab", "Folder.prefab"}) {
        openPrefabEditor(state, file(name));
        EXPECT_EQ(state.statusLine, "Prefab se nepodarilo otevrit.") << name;
        EXPECT_EQ(state.editorMode, kModeScene);
        EXPECT_EQ(state.objects.size(), 3u);
        EXPECT_EQ(state.selectedObject, 2);
        EXPECT_EQ(state.undoStack.size(), 1u);
    }
    // In the Prefab editor, the open prefab stays open with its changes.
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    // The refusal has to come before the open prefab is saved or closed, or the flag below would
    // be cleared.
    openPrefabEditor(state, file("Missing.prefab"));
    EXPECT_EQ(state.statusLine, "Prefab se nepodarilo otevrit.");
    EXPECT_EQ(state.editorMode, kModePrefab);
    EXPECT_EQ(state.prefabName, "Crate.prefab");
    EXPECT_TRUE(state.prefabDirty);
}

TEST_F(EditorModesTest, AFailedSaveKeepsThePrefabEditorOpen) {
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    state.objects[0].position.x = 7;
    // The project moved away under the editor: the prefab now lies outside it.
    const std::string project = state.projectFolder;
    // Writes are bounded by projectFolder, so changing it makes the save fail while Crate.prefab
    // itself stays where it is.
    state.projectFolder = makeProject("Other");
    leavePrefabEditor(state);
    EXPECT_EQ(state.statusLine, "Prefab se nepodarilo ulozit.");
    EXPECT_EQ(state.editorMode, kModePrefab);
    EXPECT_TRUE(state.prefabDirty);
    EXPECT_EQ(state.objects[0].position.x, 7.0f);
    // The result false tells the caller that an editor is still open with unsaved changes.
    EXPECT_FALSE(leaveEditorModes(state));
    EXPECT_EQ(state.editorMode, kModePrefab);

    state.projectFolder = project;
    // With the folder back, the same call saves and leaves: the failed tries lost nothing.
    EXPECT_TRUE(leaveEditorModes(state));
    expectSceneBack();
    EXPECT_EQ(prefabOnDisk("Crate.prefab")[0].position.x, 7.0f);
}

TEST_F(EditorModesTest, SavingReportsEachOutcome) {
    EXPECT_FALSE(savePrefab(state));
    EXPECT_EQ(state.statusLine, "Neni otevreny Prefab.");
    EXPECT_FALSE(saveBlueprint(state));
    EXPECT_EQ(state.statusLine, "Neni otevreny Blueprint.");

    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    // With a prefab open, the shared save command writes the prefab and stays in the editor.
    saveProjectOrPrefab(state);
    EXPECT_EQ(state.statusLine, "Prefab ulozen: Crate.prefab");
    EXPECT_FALSE(state.prefabDirty);
    EXPECT_EQ(state.editorMode, kModePrefab);
    // The Files model was listed again.
    EXPECT_FALSE(state.fileEntries.empty());
}

// The modifier state the program reads follows delivered key messages.
void holdKey(int key, bool down) {
    WindowMessage message;
    message.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
    message.key = key;
    headlessQueueMessage(message);
    WindowMessage out;
    // Taking the messages out is what updates the key state. They are dropped here and not
    // handled, so no shortcut runs.
    while (platformPollMessage(out)) {
    }
}

TEST_F(EditorModesTest, ProjectChangingKeysLeaveThePrefabEditorFirstOrStop) {
    struct Case {
        int key;
        bool shift;
        const char* cancelled;  // the status when the (cancelled) picker was asked
    };
    // Control stays down through all cases. Shift is pressed for the S case alone, since Ctrl+S
    // without it saves the prefab.
    holdKey(vk::Control, true);
    for (const Case& c : {Case{vk::letter('O'), false, "Otevreni projektu zruseno."},
                          Case{vk::letter('N'), false, "Vytvoreni noveho projektu zruseno."},
                          Case{vk::letter('S'), true, "Ulozeni projektu zruseno."}}) {
        if (c.shift) holdKey(vk::Shift, true);
        openPrefabEditor(state, file("Crate.prefab"));
        pushUndo(state, "Move");
        const std::string project = state.projectFolder;
        state.projectFolder = path("Elsewhere");  // the save fails
        // The queued answer also serves as a counter: one left means no picker was shown, none
        // left means it was shown and cancelled.
        headlessQueueFolderAnswer(std::nullopt);
        runShortcut(state, c.key);
        EXPECT_EQ(state.statusLine, "Prefab se nepodarilo ulozit.") << c.cancelled;
        EXPECT_EQ(state.editorMode, kModePrefab);
        EXPECT_EQ(headlessQueuedFolderAnswers(), 1u) << "no picker while the prefab stays open";

        state.projectFolder = project;
        runShortcut(state, c.key);
        EXPECT_EQ(state.editorMode, kModeScene) << c.cancelled;
        EXPECT_EQ(headlessQueuedFolderAnswers(), 0u);
        EXPECT_EQ(state.statusLine, c.cancelled);
        EXPECT_EQ(state.objects.size(), 3u);
        if (c.shift) holdKey(vk::Shift, false);
    }
    holdKey(vk::Control, false);
}

TEST_F(EditorModesTest, EditorKeysSaveAndLeave) {
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    holdKey(vk::Control, true);
    runShortcut(state, vk::letter('S'));
    // Released before Esc, so that Esc arrives without a modifier.
    holdKey(vk::Control, false);
    EXPECT_EQ(state.statusLine, "Prefab ulozen: Crate.prefab");
    EXPECT_EQ(state.editorMode, kModePrefab);
    runShortcut(state, vk::Escape);
    EXPECT_EQ(state.statusLine, "Zpet do Scene editoru.");
    expectSceneBack();
}

class BlueprintModeTest : public EditorModesTest {
protected:
    void SetUp() override {
        EditorModesTest::SetUp();
        state.blueprintNodes = {{1, "Event BeginPlay", 10, 20}, {5, "Branch", 30, 40}};
        ASSERT_TRUE(writeBlueprintFile(state, file("Flow.blueprint")));
        // Cleared, so that nodes found after opening must come from the file.
        state.blueprintNodes.clear();
    }
    std::vector<BlueprintNode> onDisk() {
        std::vector<BlueprintNode> nodes;
        readBlueprintFile(file("Flow.blueprint"), nodes);
        return nodes;
    }
};

TEST_F(BlueprintModeTest, EscWithUnsavedMovesSavesAndReturns) {
    state.componentSearchOpen = true;  // it would take the canvas's keys
    openBlueprintEditor(state, file("Flow.blueprint"));
    EXPECT_FALSE(state.componentSearchOpen);
    EXPECT_EQ(state.statusLine, "Otevren Blueprint editor: Flow.blueprint");
    EXPECT_EQ(state.editorMode, kModeBlueprint);
    ASSERT_EQ(state.blueprintNodes.size(), 2u);
    state.blueprintNodes[1].x = 300;
    // Set by hand, since the node was changed directly and not through a drag, which would set it.
    state.blueprintDirty = true;
    leaveBlueprintEditor(state);
    EXPECT_EQ(state.statusLine, "Zpet do Scene editoru.");
    EXPECT_EQ(state.editorMode, kModeScene);
    EXPECT_TRUE(state.blueprintNodes.empty());
    EXPECT_TRUE(state.blueprintPath.empty());
    EXPECT_EQ(onDisk()[1].x, 300);
    // The scene was never touched.
    EXPECT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.selectedObject, 2);
    EXPECT_EQ(state.undoStack.size(), 1u);
}

TEST_F(BlueprintModeTest, OnlyCtrlSAndEscActInTheBlueprintEditor) {
    openBlueprintEditor(state, file("Flow.blueprint"));
    state.blueprintNodes[0].x = 55;
    state.blueprintDirty = true;
    // Pressed without Ctrl. The scene lies in state beneath the canvas, with its third object
    // selected, so a Delete that got through would remove the tree.
    for (int key : {vk::letter('G'), vk::Delete, vk::Tab, vk::letter('P'), vk::digit(1)}) runShortcut(state, key);
    EXPECT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.selectedObject, 2);
    EXPECT_FALSE(state.playMode);
    EXPECT_TRUE(state.blueprintDirty);
    holdKey(vk::Control, true);
    runShortcut(state, vk::letter('Z'));
    // Ctrl+Z must not take the scene's step either.
    EXPECT_EQ(state.undoStack.size(), 1u);
    runShortcut(state, vk::letter('S'));
    holdKey(vk::Control, false);
    EXPECT_EQ(state.statusLine, "Blueprint ulozen: Flow.blueprint");
    EXPECT_EQ(onDisk()[0].x, 55);
    runShortcut(state, vk::Escape);
    EXPECT_EQ(state.editorMode, kModeScene);
    EXPECT_EQ(state.statusLine, "Zpet do Scene editoru.");
}

TEST_F(BlueprintModeTest, AFailedSaveDoesNotStopTheLeave) {
    openBlueprintEditor(state, file("Flow.blueprint"));
    state.blueprintDirty = true;
    state.projectFolder = makeProject("Other");
    // Unlike the Prefab editor, which stays open when its save fails, this one closes, and the
    // unsaved node changes are dropped with it.
    EXPECT_TRUE(leaveEditorModes(state));
    EXPECT_EQ(state.editorMode, kModeScene);
    EXPECT_FALSE(state.blueprintDirty);
}

TEST_F(BlueprintModeTest, ABlueprintThatCannotBeReadIsRefused) {
    makeFolder("Game/Files/Folder.blueprint");
    for (const char* name : {"Missing.blueprint", "Folder.blueprint"}) {
        openBlueprintEditor(state, file(name));
        EXPECT_EQ(state.statusLine, "Blueprint se nepodarilo otevrit.") << name;
        EXPECT_EQ(state.editorMode, kModeScene);
        EXPECT_TRUE(state.blueprintNodes.empty());
    }
    // From the Prefab editor: the prefab stays open with its changes.
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Move");
    openBlueprintEditor(state, file("Missing.blueprint"));
    EXPECT_EQ(state.editorMode, kModePrefab);
    EXPECT_TRUE(state.prefabDirty);
}

TEST_F(BlueprintModeTest, EachEditorLeavesTheOtherOnEntry) {
    openPrefabEditor(state, file("Crate.prefab"));
    pushUndo(state, "Delete");
    state.objects.pop_back();
    // Entering saves the changed prefab, one object after the pop_back, and puts the scene back in
    // state.objects.
    openBlueprintEditor(state, file("Flow.blueprint"));
    EXPECT_EQ(state.editorMode, kModeBlueprint);
    EXPECT_EQ(prefabOnDisk("Crate.prefab").size(), 1u);
    EXPECT_EQ(state.objects.size(), 3u);  // the scene is back beneath the canvas

    state.blueprintNodes[0].y = 99;
    state.blueprintDirty = true;
    // The other direction works the same: the moved node is written, then the nodes are cleared.
    openPrefabEditor(state, file("Lamp.prefab"));
    EXPECT_EQ(state.editorMode, kModePrefab);
    EXPECT_EQ(onDisk()[0].y, 99);
    EXPECT_TRUE(state.blueprintNodes.empty());
    leavePrefabEditor(state);
    expectSceneBack();
}

TEST_F(BlueprintModeTest, EnteringEitherEditorStopsPlayMode) {
    for (int editor = 0; editor < 2; ++editor) {
        startPlayMode(state);
        ASSERT_TRUE(state.playMode);
        state.objects[2].position.x = 77;  // a change made while playing
        // Play mode has to end before the scene is set aside; otherwise the 77 would be kept as
        // the tree's position and not the 5 from SetUp.
        if (editor == 0) openPrefabEditor(state, file("Lamp.prefab"));
        else openBlueprintEditor(state, file("Flow.blueprint"));
        EXPECT_FALSE(state.playMode);
        // Also brings the mode back to Scene for the second pass.
        ASSERT_TRUE(leaveEditorModes(state));
        EXPECT_EQ(state.objects[2].position.x, 5.0f) << editor;
    }
}

}  // namespace
