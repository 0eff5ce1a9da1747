/*
 * Each test calls runShortcut on the fixture's state and reads the effect back from the selection,
 * the tool, the object list and the status line. Modifiers go in through deliverKey and stay held
 * until the matching release, so a test that presses Ctrl or Shift lets it go again before it
 * relies on plain keys. A status still equal to kStartStatus shows that a key was ignored without
 * a message.
 */
#include "editor/shortcuts.h"
#include "editor_fixture.h"
#include "scene/undo.h"

namespace {

class ShortcutsTest : public EditorFixture {};

TEST_F(ShortcutsTest, TabWalksTheObjectsAndWraps) {
    EXPECT_NO_FATAL_FAILURE(runShortcut(state, vk::Tab));
    EXPECT_EQ(state.statusLine, kStartStatus) << "no objects: nothing, no message";
    add("A");
    add("B");
    add("C");
    struct Step {
        int before, after;
    };
    // With three objects, 2 is the last index and wraps to 0. 17 is treated like -1, so the step
    // from none gives 0 and not 18.
    const Step steps[] = {{-1, 0}, {0, 1}, {2, 0}, {17, 0}};  // out of range counts as none
    for (const Step& s : steps) {
        state.selectedObject = s.before;
        runShortcut(state, vk::Tab);
        EXPECT_EQ(state.selectedObject, s.after) << s.before;
        EXPECT_EQ(state.statusLine, "Vybran dalsi objekt v Hierarchy.");
    }
}

TEST_F(ShortcutsTest, DigitsSelectExistingObjectsOnly) {
    for (int i = 0; i < 4; ++i) add("O" + std::to_string(i));
    state.selectedObject = 0;
    // Digit n picks index n - 1, so 5 asks for index 4 while four objects end at 3. Neither the
    // selection nor the message may change.
    runShortcut(state, vk::digit(5));
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_EQ(state.statusLine, kStartStatus);
    runShortcut(state, vk::digit(4));
    EXPECT_EQ(state.selectedObject, 3);
    EXPECT_EQ(state.statusLine, "Objekt vybran ciselne.");
    runShortcut(state, vk::digit(1));
    EXPECT_EQ(state.selectedObject, 0);
    // Taken as a digit, this key would select index 1; staying at 0 shows it is ignored.
    runShortcut(state, vk::Numpad0 + 2);  // keypad digits are not shortcuts
    EXPECT_EQ(state.selectedObject, 0);
}

TEST_F(ShortcutsTest, FunctionKeysPickTheTool) {
    // Move comes last because it is also the starting tool: put first, its case would pass even if
    // the key did nothing.
    const struct {
        int key, tool;
        const char* status;
    } cases[] = {{vk::F1 + 2, kToolScale, "Tool prepnut na Scale."},
                 {vk::F1 + 1, kToolRotate, "Tool prepnut na Rotate."},
                 {vk::F1, kToolMove, "Tool prepnut na Move."}};
    for (const auto& c : cases) {
        runShortcut(state, c.key);
        EXPECT_EQ(state.transformTool, c.tool);
        EXPECT_EQ(state.statusLine, c.status);
    }
}

TEST_F(ShortcutsTest, CtrlZUndoesAndOtherCtrlKeysDoNothing) {
    add("A");
    // The snapshot is taken before B is added, so undoing it leaves one object. It is the only
    // entry, which is why the second Ctrl+Z finds nothing to take back.
    pushUndo(state, "Add cube");
    add("B");
    deliverKey(vk::Control, true);
    runShortcut(state, vk::Tab);  // Ctrl+Tab is not Tab
    EXPECT_EQ(state.statusLine, kStartStatus);
    // Without the Ctrl check this would move the selection to index 1.
    runShortcut(state, vk::digit(2));
    EXPECT_EQ(state.selectedObject, 0);
    runShortcut(state, vk::letter('Z'));
    EXPECT_EQ(state.objects.size(), 1u);
    EXPECT_EQ(state.statusLine, "Ctrl+Z: posledni zmena sceny byla vracena.");
    runShortcut(state, vk::letter('Z'));
    EXPECT_EQ(state.statusLine, "Ctrl+Z: neni co vratit.");
    deliverKey(vk::Control, false);
}

TEST_F(ShortcutsTest, BlueprintEditorIgnoresTheCommonTable) {
    add("A");
    add("B");
    // Were the common table still in force, Tab would select index 1 and F3 would pick Scale.
    state.editorMode = kModeBlueprint;
    runShortcut(state, vk::Tab);
    runShortcut(state, vk::F1 + 2);
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_EQ(state.transformTool, kToolMove);
}

TEST_F(ShortcutsTest, GameRuntimeRunsNoEditingCommand) {
    add("A");
    add("B");
    add("C");
    state.gameRuntime = true;
    state.playMode = true;
    // Index 2 lets both selection keys show themselves: Tab would wrap to 0 and digit 1 would pick
    // 0. G and Delete would show in the object count, F3 in the tool.
    state.selectedObject = 2;
    for (int key : {vk::letter('G'), vk::Delete, vk::Tab, vk::F1 + 2, vk::digit(1)}) runShortcut(state, key);
    EXPECT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.selectedObject, 2);
    EXPECT_EQ(state.transformTool, kToolMove);
    EXPECT_EQ(state.statusLine, kStartStatus);
}

TEST_F(ShortcutsTest, ObjectCommandsAreBound) {
    add("Camera");
    add("Light");
    add("Cube");
    state.selectedObject = 2;
    // G appends an object and selects it, so the Delete that follows removes that one and the
    // count returns to three.
    runShortcut(state, vk::letter('G'));
    EXPECT_EQ(state.objects.size(), 4u);
    EXPECT_EQ(state.selectedObject, 3);
    runShortcut(state, vk::Delete);
    EXPECT_EQ(state.objects.size(), 3u);
    deliverKey(vk::Control, true);
    state.selectedObject = 2;
    runShortcut(state, vk::letter('D'));
    EXPECT_EQ(state.objects.back().name, "Cube_Copy");
    // Copy acts on the duplicate that Ctrl+D has just made and selected, hence the pasted name
    // carries both suffixes.
    runShortcut(state, vk::letter('C'));
    EXPECT_TRUE(state.clipboardFull);
    runShortcut(state, vk::letter('V'));
    EXPECT_EQ(state.objects.back().name, "Cube_Copy_Paste");
    deliverKey(vk::Control, false);
    EXPECT_EQ(state.undoLabels.back(), "Paste object");
}

TEST_F(ShortcutsTest, PrefabEditorRefusesPlayAndKeepsTheTable) {
    add("A");
    add("B");
    state.editorMode = kModePrefab;
    runShortcut(state, vk::letter('P'));
    EXPECT_EQ(state.statusLine, "Play mode se spousti jen ve Scene editoru.");
    EXPECT_FALSE(state.playMode);
    // Only play is refused here: Tab still steps from 0 to 1, unlike in the Blueprint editor.
    runShortcut(state, vk::Tab);
    EXPECT_EQ(state.selectedObject, 1);
}

}  // namespace

namespace {

// Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z undoes; in the game runtime none of
// them touches the history.
TEST_F(ShortcutsTest, RedoKeysWalkForwardWhatCtrlZTookBack) {
    add("A");
    // Each snapshot precedes its add, so the history holds scenes of one and two objects. The
    // steps below then walk 3, 2, 1 and back 2, 3, and the last two redos find nothing left.
    pushUndo(state, "Add cube");
    add("B");
    pushUndo(state, "Add cube");
    add("C");
    const struct {
        bool shift;
        int key;
        size_t objects;
        const char* status;
    } steps[] = {
        {false, vk::letter('Z'), 2, "Ctrl+Z: posledni zmena sceny byla vracena."},
        {false, vk::letter('Z'), 1, "Ctrl+Z: posledni zmena sceny byla vracena."},
        {false, vk::letter('Y'), 2, "Ctrl+Y: zmena sceny byla znovu provedena."},
        {true, vk::letter('Z'), 3, "Ctrl+Y: zmena sceny byla znovu provedena."},
        {true, vk::letter('Z'), 3, "Ctrl+Y: neni co znovu provest."},
        {false, vk::letter('Y'), 3, "Ctrl+Y: neni co znovu provest."},
    };
    deliverKey(vk::Control, true);
    for (const auto& s : steps) {
        if (s.shift) deliverKey(vk::Shift, true);
        runShortcut(state, s.key);
        if (s.shift) deliverKey(vk::Shift, false);
        EXPECT_EQ(state.objects.size(), s.objects) << s.status;
        EXPECT_EQ(state.statusLine, s.status);
    }
    // This undo leaves two objects and one redo entry, so the Ctrl+Y below has real work to
    // refuse. If it ran, the count would be 3 and the redo stack empty.
    runShortcut(state, vk::letter('Z'));
    state.gameRuntime = true;
    state.statusLine = kStartStatus;
    runShortcut(state, vk::letter('Y'));
    deliverKey(vk::Control, false);
    EXPECT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.redoStack.size(), 1u);
    EXPECT_EQ(state.statusLine, kStartStatus);
}

}  // namespace
