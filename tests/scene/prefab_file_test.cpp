/*
 * Checks how a subtree of the scene is saved as a prefab and placed back into a scene. The first
 * group of tests writes objects, either from the selection or from a list, and reads them back to
 * compare names, order, parents and motion. The second group writes a small prefab, fills a scene
 * with plain objects and instantiates the prefab to check indices, places, names, selection,
 * status line and undo. Parent indices in a prefab count from its own first object, so they are
 * shifted when the objects join a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project_io.h"
#include "scene/object_line.h"
#include "scene/prefab_file.h"
#include "scene/scene_file.h"
#include "scene_fixture.h"

namespace {

// A parent of -1 makes a root. Other values are stored unchecked, so tests can name parents that
// do not exist or that form a cycle.
SceneObject named(const std::string& name, int parent = -1) {
    SceneObject o;
    o.name = name;
    o.parentIndex = parent;
    return o;
}

std::vector<std::string> namesOf(const std::vector<SceneObject>& objects) {
    std::vector<std::string> names;
    for (const SceneObject& o : objects) names.push_back(o.name);
    return names;
}

std::vector<int> parentsOf(const std::vector<SceneObject>& objects) {
    std::vector<int> parents;
    for (const SceneObject& o : objects) parents.push_back(o.parentIndex);
    return parents;
}

using PrefabFileTest = SceneFileTest;

TEST_F(PrefabFileTest, SubtreeIsDepthFirstInSceneOrder) {
    // Wheel2 comes before Car; Hub is Wheel2's child and comes last.
    state.objects = {named("Cam"), named("Light"), named("Wheel2", 3), named("Car"), named("Wheel1", 3),
                     named("Other"), named("Hub", 2)};
    // Children follow in scene order and each child's own subtree is finished before the next
    // child: Wheel2 (2), its Hub (6), then Wheel1 (4).
    EXPECT_EQ(collectSubtree(state, 3), (std::vector<int>{3, 2, 6, 4}));
    EXPECT_EQ(collectSubtree(state, 5), (std::vector<int>{5}));
    // The indices run from 0 to 6, so 7 is one past the end; like -1 it gives an empty list.
    EXPECT_TRUE(collectSubtree(state, 7).empty());
    EXPECT_TRUE(collectSubtree(state, -1).empty());

    state.selectedObject = 3;
    const std::string file = path("Files/Prefabs/Car.prefab");
    ASSERT_TRUE(writeSelectionAsPrefab(state, file, kAnyFolder));
    const std::string bytes = readBytes(file);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // covering the mark, the header and its CRLF.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF" "VIZORUROVO_PREFAB\t1\r\n", 0), 0u);

    std::vector<SceneObject> read;
    ASSERT_TRUE(readPrefabObjects(state, file, read));
    EXPECT_EQ(namesOf(read), (std::vector<std::string>{"Car", "Wheel2", "Hub", "Wheel1"}));
    // Parents are positions in the file: Hub's parent was scene index 2 and becomes 1, because
    // Wheel2 is written second.
    EXPECT_EQ(parentsOf(read), (std::vector<int>{-1, 0, 1, 0}));
}

TEST_F(PrefabFileTest, SubtreeOfACycleEndsAndTheRootHasNoParent) {
    state.objects = {named("A", 1), named("B", 0), named("C", 1)};
    // From A (0) the walk reaches B (1), whose children are A and C. A was visited already, so
    // only C (2) is added and the walk ends.
    EXPECT_EQ(collectSubtree(state, 0), (std::vector<int>{0, 1, 2}));
    state.selectedObject = 0;
    ASSERT_TRUE(writeSelectionAsPrefab(state, path("cycle.prefab"), kAnyFolder));
    std::vector<SceneObject> read;
    ASSERT_TRUE(readPrefabObjects(state, path("cycle.prefab"), read));
    // A had B as its parent in the scene. Written as the root it gets -1, which also breaks the
    // cycle in the file.
    EXPECT_EQ(parentsOf(read), (std::vector<int>{-1, 0, 1}));
}

TEST_F(PrefabFileTest, WrittenObjectsAreAtRestWithoutSource) {
    SceneObject car = named("Car");
    car.gravityVelocity = -4;
    car.velocity = {1, 2, 3};
    // The source path must not come back from the file, while the spawner path belongs to the
    // object and must survive.
    car.sourcePrefabPath = root + "/Files/Old.prefab";
    car.spawnerPrefabPath = root + "/Files/Coin.prefab";
    state.objects = {car, named("Wheel", 0)};
    state.objects[1].velocity = {5, 5, 5};
    state.selectedObject = 0;
    ASSERT_TRUE(writeSelectionAsPrefab(state, path("car.prefab"), kAnyFolder));

    // The copy still carries the motion and the source path, so saving from a list is held to the
    // same rule as saving the selection.
    std::vector<SceneObject> edited = state.objects;
    // Parent 9 is outside this list of three objects, so Stray must read back as a root.
    edited.push_back(named("Stray", 9));
    ASSERT_TRUE(writePrefabObjects(state, path("edited.prefab"), edited, kAnyFolder));

    for (const char* file : {"car.prefab", "edited.prefab"}) {
        std::vector<SceneObject> read;
        ASSERT_TRUE(readPrefabObjects(state, path(file), read));
        for (const SceneObject& o : read) {
            EXPECT_EQ(o.gravityVelocity, 0.0f) << file;
            EXPECT_EQ(o.velocity, (Vec3{0, 0, 0})) << file;
            EXPECT_EQ(o.sourcePrefabPath, "") << file;
        }
        // The reader fails on a prefab without objects, so after a successful read there is a
        // first element.
        EXPECT_EQ(read[0].spawnerPrefabPath, root + "/Files/Coin.prefab");
    }
    std::vector<SceneObject> read;
    ASSERT_TRUE(readPrefabObjects(state, path("edited.prefab"), read));
    EXPECT_EQ(parentsOf(read), (std::vector<int>{-1, 0, -1}));

    // Without a selection nothing is written.
    state.selectedObject = 2;
    // The scene holds two objects, so index 2 selects nothing.
    EXPECT_FALSE(writeSelectionAsPrefab(state, path("none.prefab"), kAnyFolder));
    EXPECT_FALSE(std::filesystem::exists(path("none.prefab")));
}

TEST_F(PrefabFileTest, ReaderNeedsAnObjectAndLeavesTheSceneAlone) {
    state.objects = {named("Scene")};
    // The list starts filled to show that a failed read empties it instead of leaving old objects
    // behind.
    std::vector<SceneObject> read = {named("stale")};
    EXPECT_FALSE(readPrefabObjects(state, path("missing.prefab"), read));
    EXPECT_TRUE(read.empty());
    // A path from a file may name a folder or a device that never ends.
    EXPECT_FALSE(readPrefabObjects(state, path("Files"), read));
    EXPECT_FALSE(readPrefabObjects(state, "/dev/zero", read));
    EXPECT_FALSE(readPrefabObjects(state, writeFile("header.prefab", "VIZORUROVO_PREFAB\t1\r\n"), read));
    EXPECT_EQ(namesOf(state.objects), std::vector<std::string>{"Scene"});
}

// Tests build on two steps: writeCoin() saves from its own list and leaves state.objects alone,
// and sceneOf() sets the object count from which the indices of the instance follow.
class InstantiateTest : public SceneFileTest {
protected:
    // Coin (root), Shine (child of the root), Spark (child of Shine), Loose (a
    // second root at its own place).
    std::string writeCoin() {
        SceneObject coin = named("CoinRoot");
        // This place differs from the spawn point and from the origin, so a root left at its
        // stored position is noticed. The rotation and scale, in contrast, must be kept.
        coin.position = {9, 9, 9};
        coin.rotation = {0.5f, 0, 0};
        coin.scale = {2, 2, 2};
        SceneObject shine = named("Shine", 0);
        shine.position = {0, 1, 0};
        SceneObject loose = named("Loose");
        loose.position = {3, 0, 3};
        std::vector<SceneObject> objects = {coin, shine, named("Spark", 1), loose};
        const std::string file = path("Files/Coin.prefab");
        // EXPECT is needed here because the ASSERT macros return without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(writePrefabObjects(state, file, objects, kAnyFolder));
        return file;
    }
    // The camera is fixed along with the objects because the spawn point of a prefab without a
    // parent depends on it.
    void sceneOf(int count) {
        state.objects.clear();
        for (int i = 0; i < count; ++i) state.objects.push_back(named("S" + std::to_string(i)));
        state.camera.position = {0, 4, -10};
        state.camera.yaw = 0;
        state.camera.pitch = 0;
    }
};

TEST_F(InstantiateTest, AppendsRenumberedObjectsAtTheSpawnPoint) {
    const std::string file = writeCoin();
    sceneOf(10);
    // The result is the index of the new root: ten objects occupy 0 to 9, so the four from the
    // file become 10 to 13.
    EXPECT_EQ(instantiatePrefab(state, file, "Coin.prefab", -1), 10);
    ASSERT_EQ(state.objects.size(), 14u);
    EXPECT_EQ(namesOf(state.objects).back(), "Loose");
    const SceneObject& root = state.objects[10];
    EXPECT_EQ(root.name, "Coin");
    EXPECT_EQ(root.parentIndex, -1);
    EXPECT_NEAR(root.position.x, 0, 1e-5);
    EXPECT_NEAR(root.position.y, 4, 1e-5);
    // The root lands four units in front of the camera along z: -10 + 4 = -6.
    EXPECT_NEAR(root.position.z, -6, 1e-5);
    EXPECT_EQ(root.rotation, (Vec3{0.5f, 0, 0}));
    EXPECT_EQ(root.scale, (Vec3{2, 2, 2}));
    // The file's parents 0 and 1 are shifted by the ten existing objects, while the -1 of Loose
    // stays -1.
    EXPECT_EQ(state.objects[11].parentIndex, 10);
    EXPECT_EQ(state.objects[12].parentIndex, 11);
    EXPECT_EQ(state.objects[12].name, "Spark");
    EXPECT_EQ(state.objects[13].parentIndex, -1);
    EXPECT_EQ(state.objects[13].position, (Vec3{3, 0, 3}));
    for (size_t i = 10; i < 14; ++i) EXPECT_EQ(state.objects[i].sourcePrefabPath, file);
    EXPECT_EQ(state.selectedObject, 10);
    EXPECT_EQ(state.statusLine, "Prefab vlozen do sceny: Coin.prefab");
    EXPECT_EQ(state.undoStack.size(), 1u);
    // The undo snapshot is the scene before the prefab was added, hence 10 objects and not 14.
    EXPECT_EQ(state.undoStack[0].size(), 10u);
}

TEST_F(InstantiateTest, UnderAParentAtTheOrigin) {
    const std::string file = writeCoin();
    sceneOf(5);
    instantiatePrefab(state, file, "Coin.prefab", 3);
    EXPECT_EQ(state.objects[5].parentIndex, 3);
    // A root placed under a parent goes to the parent's origin instead of in front of the camera;
    // the child's own offset is unchanged.
    EXPECT_EQ(state.objects[5].position, (Vec3{0, 0, 0}));
    EXPECT_EQ(state.objects[6].position, (Vec3{0, 1, 0}));
}

TEST_F(InstantiateTest, NameFallbackRestAndStaleParents) {
    SceneObject moving = named("Rock");
    moving.hasRigidbody = moving.hasCollision = true;
    // Parents -5 and 7 name nothing inside this prefab.
    std::string lines = std::string("VIZORUROVO_PREFAB\t1\n");
    SceneObject stray = named("Stray", -5);
    SceneObject far = named("Far", 7);
    lines += formatObjectLine(state, moving) + "\n" + formatObjectLine(state, stray) + "\n" +
             formatObjectLine(state, far) + "\n";
    // A hand-edited file may carry motion; the instance must still start at rest.
    std::vector<std::string> fields = splitFields(formatObjectLine(state, named("Spinning")), '\t');
    // These two fields are overwritten so that the line carries motion, which the prefab writer
    // would not have put there.
    fields[35] = "-7.000000";
    fields[45] = "3.000000";
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    lines += line + "\n";
    const std::string file = writeFile("Files/rock.prefab", lines);

    sceneOf(3);
    instantiatePrefab(state, file, ".prefab", -1);
    // Nothing is left of the given name once the extension is removed, so the root's stored name
    // is used with a suffix.
    EXPECT_EQ(state.objects[3].name, "Rock_Prefab");
    EXPECT_EQ(state.objects[4].parentIndex, -1);
    EXPECT_EQ(state.objects[5].parentIndex, -1);
    EXPECT_EQ(state.objects[6].gravityVelocity, 0.0f);
    EXPECT_EQ(state.objects[6].velocity, (Vec3{0, 0, 0}));
}

TEST_F(InstantiateTest, UnreadablePrefabChangesNothing) {
    sceneOf(4);
    const std::string header = writeFile("Files/empty.prefab", "VIZORUROVO_PREFAB\t1\r\n");
    for (const std::string& file : {header, path("Files/missing.prefab")}) {
        instantiatePrefab(state, file, "empty.prefab", -1);
        EXPECT_EQ(state.statusLine, "Prefab se nepodarilo nacist.");
        EXPECT_EQ(state.objects.size(), 4u);
        // A failed read must not leave an undo step that would restore an identical scene.
        EXPECT_TRUE(state.undoStack.empty());
    }
}

}  // namespace
