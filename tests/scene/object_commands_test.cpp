/*
 * Drives the commands that create, delete, duplicate, copy and paste scene objects. The tests
 * build a small scene, call commands that act on selectedObject or on a given index, and then read
 * the objects, the selection, the status line and the undo stack. Objects refer to their parent by
 * index, so many checks are about keeping those indices right when the list shrinks or grows. The
 * model test also writes OBJ files to disk and loads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/object_commands.h"
#include "scene_fixture.h"

namespace {

// The names keep each object's first index, so a test can tell after a deletion which ones are
// left. The camera looks along +z from z = -10, so an object placed 4 ahead lands at z = -6.
EditorState sceneOf(int count) {
    EditorState state;
    buildMeshLibrary(state);
    for (int i = 0; i < count; ++i) {
        SceneObject o;
        o.name = "Object" + std::to_string(i);
        state.objects.push_back(o);
    }
    state.selectedObject = 0;
    state.camera.position = {0, 4, -10};
    state.camera.yaw = 0;
    state.camera.pitch = 0;
    return state;
}

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ObjectCommands, CreationFamily) {
    struct Case {
        void (*command)(EditorState&);
        int sceneSize;
        // The number in the name is the object count before the call, padded to at least two
        // digits: 6 gives "06" and 123 stays "123".
        const char* name;
        Vec3 position;
        Vec3 rotation;
        Vec3 scale;
        int mesh;
        const char* message;
    } cases[] = {
        {addCubeObject, 6, "GameObject_06", {0, 0, 5.4f}, {0, 0, 0}, {0.75f, 0.75f, 0.75f}, kMeshCube,
         "Pridan novy GameObject s Cube mesh rendererem."},
        {addEntityObject, 10, "Entity_10", {-1, 0, 6.5f}, {0, 0, 0}, {1, 1, 1}, -1, "Pridana Entity jako bodovy marker."},
        {addCameraObject, 3, "Camera_03", {0, 4, -6}, {0, 0, 0}, {1, 1, 1}, -1, "Pridan kamerovy objekt do Hierarchy."},
        {addLightObject, 2, "Light_02", {0, 4, -6.5f}, {-0.7f, 0.4f, 0}, {1, 1, 1}, -1,
         "Pridan Light objekt: funguje jako slunce pro scenu."},
        {addPlaneObject, 123, "Plane_123", {0, 4, -6}, {0, 0, 0}, {2, 1, 2}, kMeshPlane, "Pridan Plane objekt."},
        {addTextObject, 7, "Text_07", {0, 4, -6.5f}, {0, 0, 0}, {1, 1, 1}, -1,
         "Pridan Text objekt. V Inspectoru upravis vlastnost Text."},
    };
    for (const Case& c : cases) {
        EditorState state = sceneOf(c.sceneSize);
        c.command(state);
        ASSERT_EQ(int(state.objects.size()), c.sceneSize + 1) << c.name;
        const SceneObject& o = state.objects.back();
        EXPECT_EQ(o.name, c.name);
        expectNear(o.position, c.position);
        EXPECT_EQ(o.rotation, c.rotation) << c.name;
        EXPECT_EQ(o.scale, c.scale) << c.name;
        EXPECT_EQ(o.meshIndex, c.mesh) << c.name;
        EXPECT_EQ(o.parentIndex, -1);
        EXPECT_EQ(state.selectedObject, c.sceneSize);
        EXPECT_EQ(state.statusLine, c.message);
        EXPECT_EQ(state.undoStack.size(), 1u);
        EXPECT_EQ(state.undoStack[0].size(), size_t(c.sceneSize)) << "recorded before the change";
    }
    EditorState state = sceneOf(2);
    addTextObject(state);
    EXPECT_TRUE(state.objects.back().isText);
    EXPECT_FALSE(state.objects.back().hasShape);
    addCameraObject(state);
    EXPECT_TRUE(state.objects.back().isCamera);
    EXPECT_TRUE(state.objects.back().hasShape);
}

TEST(ObjectCommands, PlacementAheadFollowsYawAndPitch) {
    EditorState state = sceneOf(2);
    state.camera.yaw = 1.5707964f;  // looking along +x
    state.camera.pitch = 0;
    addCameraObject(state);
    expectNear(state.objects.back().position, {4, 4, -10});
}

TEST(ObjectCommands, ChildUnderAValidParentElseACube) {
    EditorState state = sceneOf(4);
    addChildObject(state, 2);
    // Taken after the call, because adding an object can move the vector's storage.
    const SceneObject& child = state.objects.back();
    EXPECT_EQ(child.name, "Child_04");
    EXPECT_EQ(child.parentIndex, 2);
    EXPECT_EQ(child.position, (Vec3{0.7f, 0, 0.7f}));
    EXPECT_EQ(child.scale, (Vec3{0.55f, 0.55f, 0.55f}));
    EXPECT_EQ(state.statusLine, "Pridan child object s lokalni pozici pod vybrany objekt.");

    // Index 5 is one past the last of five objects. The fallback leaves a single undo entry, so
    // the failed child attempt records nothing of its own.
    for (int parent : {-1, 5, 99}) {
        EditorState other = sceneOf(5);
        addChildObject(other, parent);
        EXPECT_EQ(other.objects.back().name, "GameObject_05");
        EXPECT_EQ(other.objects.back().parentIndex, -1);
        EXPECT_EQ(other.statusLine, "Pridan novy GameObject s Cube mesh rendererem.");
        EXPECT_EQ(other.undoStack.size(), 1u);
    }
}

TEST(ObjectCommands, DeleteProtectsTheEditorObjectsOutsideThePrefabEditor) {
    EditorState state = sceneOf(3);
    // Object 1 is a plain default object here, so the protection goes by its index and not by its
    // name or kind. The refusal leaves a message but no undo entry.
    state.selectedObject = 1;
    deleteSelectedObject(state);
    EXPECT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.statusLine, "Game Camera a Directional Light jsou chranene editorove objekty.");
    EXPECT_TRUE(state.undoStack.empty());

    state.editorMode = kModePrefab;
    deleteSelectedObject(state);
    EXPECT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.statusLine, "Vybrany objekt byl smazan.");

    state.selectedObject = 7;
    state.statusLine = "same";
    deleteSelectedObject(state);
    EXPECT_EQ(state.statusLine, "same");
    EXPECT_EQ(state.objects.size(), 2u);
}

TEST(ObjectCommands, DeleteRemovesDescendantsAndRenumbersParents) {
    // 0 1 | 2 root, 3 child of 2, 4 grandchild, 5 unrelated, 6 a second root,
    // 7 child of 6, 8 child of 7, 9 stale parent.
    EditorState state = sceneOf(10);
    state.objects[3].parentIndex = 2;
    state.objects[4].parentIndex = 3;
    state.objects[7].parentIndex = 6;
    state.objects[8].parentIndex = 7;
    state.objects[9].parentIndex = 42;
    state.selectedObject = 2;
    deleteSelectedObject(state);
    std::vector<std::string> names;
    std::vector<int> parents;
    for (const SceneObject& o : state.objects) {
        names.push_back(o.name);
        parents.push_back(o.parentIndex);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Object0", "Object1", "Object5", "Object6", "Object7", "Object8",
                                               "Object9"}));
    // Removing 2, 3 and 4 moves 5 to 9 down by three. Object7's parent 6 becomes 3 and Object8's
    // parent 7 becomes 4, while the stale 42 turns into -1.
    EXPECT_EQ(parents, (std::vector<int>{-1, -1, -1, -1, 3, 4, -1}));
    EXPECT_EQ(state.selectedObject, 2);
}

TEST(ObjectCommands, DeleteSelectionAfterwards) {
    EditorState state = sceneOf(6);
    // Deleting the last of six leaves index 5 past the end, so the selection steps back to 4. When
    // no object is left it becomes -1.
    state.selectedObject = 5;
    deleteSelectedObject(state);
    EXPECT_EQ(state.selectedObject, 4);

    EditorState prefab = sceneOf(1);
    prefab.editorMode = kModePrefab;
    deleteSelectedObject(prefab);
    EXPECT_TRUE(prefab.objects.empty());
    EXPECT_EQ(prefab.selectedObject, -1);
}

TEST(ObjectCommands, DeleteEndsOnAParentCycle) {
    // 3 and 4 are each other's parent (a hand-edited file); 5 hangs below them.
    EditorState state = sceneOf(6);
    state.objects[3].parentIndex = 4;
    state.objects[4].parentIndex = 3;
    state.objects[5].parentIndex = 4;
    // Object 2 is outside the cycle, but the search for its descendants still has to get past 3
    // and 4 without looping for ever.
    state.selectedObject = 2;
    deleteSelectedObject(state);
    EXPECT_EQ(state.objects.size(), 5u);

    state.selectedObject = 2;  // the old 3
    // Of the five left, the cycle sits at 2 and 3 and the object below it at 4; those three go and
    // two stay.
    deleteSelectedObject(state);
    ASSERT_EQ(state.objects.size(), 2u) << "the whole cycle and what hangs below it goes";
}

TEST(ObjectCommands, DuplicateKeepsTheParent) {
    EditorState state = sceneOf(3);
    state.objects[2].name = "Box";
    state.objects[2].position = {1, 0, 1};
    state.objects[2].parentIndex = 1;
    state.objects[2].gravityVelocity = -3;
    state.selectedObject = 2;
    duplicateSelectedObject(state);
    // The first copy became the selection, so this call copies the copy, hence the doubled suffix.
    // A duplicate also keeps its fall speed, which a paste clears.
    duplicateSelectedObject(state);
    ASSERT_EQ(state.objects.size(), 5u);
    EXPECT_EQ(state.objects[3].name, "Box_Copy");
    expectNear(state.objects[3].position, {1.6f, 0, 1.6f});
    EXPECT_EQ(state.objects[3].parentIndex, 1);
    EXPECT_EQ(state.objects[3].gravityVelocity, -3.0f);
    EXPECT_EQ(state.objects[4].name, "Box_Copy_Copy");
    EXPECT_EQ(state.selectedObject, 4);
    EXPECT_EQ(state.statusLine, "Objekt byl duplikovan.");

    state.selectedObject = -1;
    duplicateSelectedObject(state);
    EXPECT_EQ(state.objects.size(), 5u);
}

TEST(ObjectCommands, CopyAndPaste) {
    EditorState state = sceneOf(5);
    pasteObject(state);
    EXPECT_EQ(state.statusLine, "Ctrl+V: schranky objektu je prazdna.");
    EXPECT_TRUE(state.undoStack.empty());

    state.selectedObject = -1;
    copySelectedObject(state);
    EXPECT_EQ(state.statusLine, "Ctrl+C: neni vybrany objekt.");
    EXPECT_FALSE(state.clipboardFull);

    // This reference is good until pasteObject appends to the vector; later reads go through
    // state.
    SceneObject& falling = state.objects[4];
    falling.name = "Crate";
    falling.parentIndex = 3;
    falling.gravityVelocity = -5;
    falling.velocity = {1, 2, 3};
    state.selectedObject = 4;
    copySelectedObject(state);
    EXPECT_EQ(state.statusLine, "Ctrl+C: objekt zkopirovan: Crate");
    EXPECT_TRUE(state.undoStack.empty());

    // A paste drops both kinds of motion, so the new object starts at rest. The copy from (0, 0,
    // 0) lands 0.6 away in x and z.
    pasteObject(state);
    const SceneObject& pasted = state.objects.back();
    EXPECT_EQ(pasted.name, "Crate_Paste");
    EXPECT_EQ(pasted.parentIndex, 3);
    EXPECT_EQ(pasted.gravityVelocity, 0.0f);
    EXPECT_EQ(pasted.velocity, (Vec3{0, 0, 0}));
    expectNear(pasted.position, {0.6f, 0, 0.6f});
    EXPECT_EQ(state.selectedObject, 5);
    EXPECT_EQ(state.statusLine, "Ctrl+V: objekt vlozen do sceny.");

    // The parent index is kept while it is valid, whatever it now names.
    state.objects.resize(3);
    // With three objects left, the stored parent 3 equals the count and is invalid, so the paste
    // becomes a root.
    state.selectedObject = 2;
    pasteObject(state);
    EXPECT_EQ(state.objects.back().parentIndex, -1);
    EXPECT_EQ(state.objects.back().name, "Crate_Paste");
    // Now there are four objects and index 3 exists again. The clipboard still holds parent 3, so
    // this paste hangs under the previous one.
    pasteObject(state);
    EXPECT_EQ(state.objects.back().parentIndex, 3);
}

using ModelObjectTest = SceneFileTest;

TEST_F(ModelObjectTest, ModelEntriesBecomeObjectsSharingOneMesh) {
    state.objects.resize(3);
    FileEntry entry;
    entry.name = "tree.obj";
    entry.path = writeFile("Files/tree.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    entry.folder = root + "/Files";
    entry.kind = kFileModel;

    EXPECT_EQ(addModelObject(state, entry, 1), 3);
    EXPECT_EQ(state.objects[3].name, "tree");
    EXPECT_EQ(state.objects[3].parentIndex, 1);
    EXPECT_EQ(state.objects[3].position, (Vec3{0.7f, 0, 0.7f}));
    EXPECT_EQ(state.objects[3].meshIndex, kBuiltinMeshCount);
    EXPECT_EQ(state.statusLine, "OBJ model pridan jako objekt se Shape mesh: tree");

    // The second object reuses the mesh already loaded from that path, so the library grows by one
    // and not by two. A parent of -1 gives a root object.
    EXPECT_EQ(addModelObject(state, entry, -1), 4);
    EXPECT_EQ(state.objects[4].parentIndex, -1);
    EXPECT_EQ(state.objects[4].meshIndex, kBuiltinMeshCount);
    EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount + 1));
    EXPECT_EQ(state.undoStack.size(), 2u);

    // An entry of another kind is turned down without a message, even though its path leads to a
    // readable model.
    FileEntry script = entry;
    script.kind = kFileScript;
    state.statusLine = "same";
    EXPECT_EQ(addModelObject(state, script, -1), -1);
    EXPECT_EQ(state.statusLine, "same");

    // A vertex without any face does not count as a model. Objects and undo stack stay as before,
    // so nothing is recorded for a file that fails to load.
    FileEntry broken = entry;
    broken.path = writeFile("Files/broken.obj", "v 0 0 0\n");
    EXPECT_EQ(addModelObject(state, broken, -1), -1);
    EXPECT_EQ(state.statusLine, "OBJ model se nepodarilo nacist.");
    EXPECT_EQ(state.objects.size(), 5u);
    EXPECT_EQ(state.undoStack.size(), 2u);
}

}  // namespace
