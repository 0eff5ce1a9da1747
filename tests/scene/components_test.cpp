/*
 * Checks the component catalogue search, the commands that add components to an object, the
 * functions that remove them, and the shape mesh cycle. The fixture gives each test its own editor
 * state with a mesh library and two default objects. The object tests typically move fields away
 * from the expected values, run a command, then compare the fields, the undo stack or the status
 * line. Add commands take the state and an object index, while removals take the object itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "scene/components.h"
#include "scene/mesh_library.h"

namespace {

// Each case pins the names, the scores and the order together, because the vectors are compared
// whole. An empty query still lists three rows with score 1, while a query that matches nothing
// gives an empty list.
TEST(ComponentSearch, ScoresAndOrder) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, int>> results;
    } cases[] = {
        {"", {{"Rigidbody", 1}, {"Shape", 1}, {"Color", 1}}},
        {"gra", {{"Gravitation", 100}, {"Rigidbody", 23}, {"Texture", 23}}},
        {"col", {{"Color", 100}, {"CollectOnTouch", 100}, {"Collision", 100}}},
        {"coll", {{"CollectOnTouch", 100}, {"Collision", 100}, {"Color", 24}}},
        {"material", {{"Color", 75}, {"Texture", 62}}},
        {"plane", {{"PlanePrefabSpawner", 100}, {"Shape", 47}, {"Script", 25}}},
        {"Kolize", {{"Collision", 66}}},
        {"x", {{"Texture", 98}}},
        {"zzzz", {}},
        {"rigidbody rigidbody physics body fyzika mass drag and more", {}},  // longer than any row
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> got;
        // The search returns rows without scores, so the score is worked out again here. The query
        // is lower-cased first, which is how "Kolize" can still match Collision with 66.
        for (const ComponentCatalogRow& row : searchComponents(c.text))
            got.emplace_back(row.name, componentMatchScore(row, toLowerText(c.text)));
        EXPECT_EQ(got, c.results) << "\"" << c.text << "\"";
    }
}

// In the first row "plane" starts at offset 47 of the keywords and scores 47. In the second,
// "tail" follows a long run of dots and still gets 20.
TEST(ComponentSearch, MatchesFarIntoTheKeywordsScoreTwenty) {
    const ComponentCatalogRow row{"Shape", "shape mesh object cube sphere capsule cylinder plane", 11};
    EXPECT_EQ(componentMatchScore(row, "plane"), 47);
    const ComponentCatalogRow longRow{"A", "....................................................................................tail", 0};
    EXPECT_EQ(componentMatchScore(longRow, "tail"), 20);
}

class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildMeshLibrary(state);
        state.objects.resize(2);
        state.selectedObject = 1;
    }
    // Refers straight into state.objects. Tests keep this reference across commands, so it holds
    // only while those commands leave the vector's storage in place.
    SceneObject& object() { return state.objects[1]; }
    EditorState state;
};

// The table is in catalogue order, as entry i is compared with row i. All ten commands run on the
// same object, so each must add its own undo step even when an earlier one already set a shared
// flag.
TEST_F(ComponentsTest, EveryCatalogueIdRunsItsCommandWithUndoAndMessage) {
    const std::pair<int, const char*> messages[] = {
        {41, "Pridan Rigidbody: fyzikalni telo s kolizi, mass, drag a gravitaci."},
        {11, "Pridana vlastnost Shape: objekt dostal tvar."},
        {12, "Pridan Color Script: objekt dostal barvu."},
        {13, "Pridana vlastnost Animation: type rotation."},
        {14, "Pridan vlastni Script jako vlastnost objektu."},
        {46, "Pridan CollectOnTouch. Pretahni .prefab z Files do Inspectoru."},
        {47, "Pridan PlanePrefabSpawner. Pretahni .prefab do Inspectoru, nebo pouzije prvni prefab ve Files."},
        {40, "Pridana vlastnost Texture. Pretahni PNG/JPG/BMP z Files na objekt."},
        {33, "Pridana vlastnost Collision: objekt muze zastavit gravitation."},
        {34, "Pridana vlastnost Gravitation: v Play mode objekt pada dolu a pouziva Collision."},
    };
    // Stops the test here if the sizes differ, since the loop below indexes ten rows.
    ASSERT_EQ(componentCatalog().size(), 10u);
    size_t depth = 0;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(componentCatalog()[i].commandId, messages[i].first);
        EXPECT_TRUE(addComponentById(state, 1, messages[i].first));
        EXPECT_EQ(state.undoStack.size(), ++depth);
        EXPECT_EQ(state.statusLine, messages[i].second);
    }
    // The marker text shows up any write by a refused command. Id 99 is not in the catalogue and
    // index 2 is one past the two objects; both must return false and leave undo and status alone.
    state.statusLine = "same";
    EXPECT_FALSE(addComponentById(state, 1, 99));
    EXPECT_FALSE(addComponentById(state, 2, 11));
    EXPECT_EQ(state.undoStack.size(), depth);
    EXPECT_EQ(state.statusLine, "same");
}

TEST_F(ComponentsTest, AddCommandsResetTheirFields) {
    SceneObject& o = object();
    o.color = 0x123456;
    o.matte = 0.1f;
    o.colorWheelOpen = true;
    addColorScript(state, 1);
    EXPECT_TRUE(o.hasColorScript);
    EXPECT_EQ(o.color, kDefaultObjectColor);
    EXPECT_EQ(o.matte, 0.72f);
    EXPECT_EQ(o.gloss, 0.18f);
    EXPECT_FALSE(o.colorWheelOpen);

    // Both values lie outside what the command accepts and move to the nearest limit, 0.1 and 1.0,
    // not to the defaults of 1.0 and 0.05. Old velocity is dropped, and Collision comes along
    // without Gravitation.
    o.mass = 0.05f;
    o.drag = 3.0f;
    o.velocity = {1, 2, 3};
    addRigidbodyComponent(state, 1);
    EXPECT_EQ(o.mass, 0.1f);
    EXPECT_EQ(o.drag, 1.0f);
    EXPECT_EQ(o.velocity, (Vec3{0, 0, 0}));
    EXPECT_TRUE(o.hasCollision);
    EXPECT_FALSE(o.hasGravitation);

    // Adding Gravitation puts the strength back to 9.8, unlike removal, which keeps a custom
    // strength.
    o.gravityVelocity = -4.0f;
    o.gravityStrength = 12.0f;
    addGravitationComponent(state, 1);
    EXPECT_TRUE(o.hasGravitation && o.hasCollision);
    EXPECT_EQ(o.gravityVelocity, 0.0f);
    EXPECT_EQ(o.gravityStrength, 9.8f);
}

TEST_F(ComponentsTest, ShapeAndTextureGiveMeshlessObjectsACube) {
    SceneObject& text = object();
    text.isText = true;
    text.hasShape = false;
    text.meshIndex = -1;
    addShapeComponent(state, 1);
    EXPECT_TRUE(text.hasShape);
    EXPECT_EQ(text.meshIndex, kMeshCube);
    EXPECT_TRUE(text.isText);

    // Takes mesh and shape away again, so that the texture command has to supply the cube by
    // itself.
    text.meshIndex = -1;
    text.hasShape = false;
    addTextureComponent(state, 1);
    EXPECT_TRUE(text.hasTexture && text.hasShape);
    EXPECT_EQ(text.meshIndex, kMeshCube);

    addPlanePrefabSpawner(state, 1);
    EXPECT_EQ(text.meshIndex, kMeshCube) << "a mesh is only set when there was none";
    state.objects[0].meshIndex = -1;
    addPlanePrefabSpawner(state, 0);
    EXPECT_EQ(state.objects[0].meshIndex, kMeshPlane);
}

// The number in a custom script's name counts all scripts on the object, not just the custom ones:
// after CollectOnTouch the first custom script is already "Custom Script 02". The two behaviours
// are skipped when present, so the repeated calls add nothing.
TEST_F(ComponentsTest, ScriptsAreNumberedAndBehavioursAddedOnce) {
    SceneObject& o = object();
    addScriptComponent(state, 1);
    addScriptComponent(state, 1);
    EXPECT_EQ(o.scripts, (std::vector<std::string>{"Custom Script 01", "Custom Script 02"}));

    SceneObject& other = state.objects[0];
    addCollectOnTouch(state, 0);
    addCollectOnTouch(state, 0);
    addScriptComponent(state, 0);
    addPlanePrefabSpawner(state, 0);
    addPlanePrefabSpawner(state, 0);
    EXPECT_EQ(other.scripts,
              (std::vector<std::string>{"CollectOnTouch", "Custom Script 02", "PlanePrefabSpawner"}));
    EXPECT_EQ(other.scriptCount, 3);
    EXPECT_TRUE(other.hasCollision);

    // Removal takes from the end of the list and keeps scriptCount in step. On an empty list it
    // returns false and the count stays 0.
    EXPECT_TRUE(removeLastScript(other));
    EXPECT_TRUE(removeLastScript(other));
    EXPECT_EQ(other.scripts, std::vector<std::string>{"CollectOnTouch"});
    EXPECT_EQ(other.scriptCount, 1);
    EXPECT_TRUE(removeLastScript(other));
    EXPECT_FALSE(removeLastScript(other));
    EXPECT_EQ(other.scriptCount, 0);
}

// Removal clears the flag and the running state, such as velocities, but keeps settings like
// gravity strength, texture repeat and mass. Collision also survives the removal of Rigidbody,
// although adding Rigidbody turns it on.
TEST_F(ComponentsTest, RemovalsClearOnlyTheirFields) {
    SceneObject& o = object();
    o.meshIndex = kMeshSphere;
    removeShapeComponent(o);
    EXPECT_FALSE(o.hasShape);
    EXPECT_EQ(o.meshIndex, kMeshSphere);

    o.hasGravitation = true;
    o.gravityVelocity = -3;
    o.gravityStrength = 12;
    removeGravitationComponent(o);
    EXPECT_FALSE(o.hasGravitation);
    EXPECT_EQ(o.gravityVelocity, 0.0f);
    EXPECT_EQ(o.gravityStrength, 12.0f);

    o.hasTexture = true;
    o.textureIndex = 2;
    o.texturePath = "/x.png";
    o.textureRepeat = true;
    removeTextureComponent(o);
    EXPECT_FALSE(o.hasTexture);
    EXPECT_EQ(o.textureIndex, -1);
    EXPECT_EQ(o.texturePath, "");
    EXPECT_TRUE(o.textureRepeat);

    o.hasRigidbody = true;
    o.hasCollision = true;
    o.velocity = {1, 1, 1};
    o.mass = 3;
    removeRigidbodyComponent(o);
    EXPECT_FALSE(o.hasRigidbody);
    EXPECT_TRUE(o.hasCollision);
    EXPECT_EQ(o.velocity, (Vec3{0, 0, 0}));
    EXPECT_EQ(o.mass, 3.0f);
}

// Six meshes form a ring from Cube to Pyramid and back. Ground, index 7 and no mesh (-1) are
// outside it and go to Cube.
TEST_F(ComponentsTest, ShapeMeshCycle) {
    const std::pair<int, int> steps[] = {
        {kMeshCube, kMeshSphere},     {kMeshSphere, kMeshCapsule}, {kMeshCapsule, kMeshCylinder},
        {kMeshCylinder, kMeshPlane},  {kMeshPlane, kMeshPyramid},  {kMeshPyramid, kMeshCube},
        {kMeshGround, kMeshCube},     {7, kMeshCube},              {-1, kMeshCube},
    };
    for (auto [from, to] : steps) {
        SceneObject& o = object();
        o.meshIndex = from;
        o.hasShape = false;
        o.gravityVelocity = -2.0f;
        cycleShapeMesh(state, 1);
        EXPECT_EQ(o.meshIndex, to) << from;
        EXPECT_TRUE(o.hasShape);
        EXPECT_EQ(o.gravityVelocity, 0.0f);
        EXPECT_EQ(state.statusLine, "Shape mesh zmenen na: " + meshNameOf(state, to));
    }
    // The last step starts from -1 and ends on the cube. The literal name checks what meshNameOf
    // gives, which the loop takes on trust.
    EXPECT_EQ(state.statusLine, "Shape mesh zmenen na: Cube");
}

}  // namespace
