// The behaviours against worked-out figures: the player's walk and its
// rigidbody, pickups and the score text, the prefab spawner and its random
// points, and the walks over parent links that a hand-edited cycle must not
// hang.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/platform.h"
#include "play/behaviours.h"
#include "play/simulation.h"
#include "play_fixture.h"

namespace {

// Sixty of these steps make one simulated second, so a distance after frames(60, kDt) reads
// directly as units per second.
constexpr float kDt = 1.0f / 60.0f;

// The helpers build scenes in the fixture's shared state and return object indices, which the
// tests look up again through at(). Nothing runs until frames() is called, so a test can finish
// setting up fields after adding an object.
class BehavioursTest : public PlayFixture {
protected:
    // Changes only the letters given. A key stays down over later frames until it is released here
    // or keyDown is reset, as the loops over cases do.
    void hold(const char* keys, bool down) {
        for (const char* k = keys; *k; ++k) state.keyDown[size_t(vk::letter(*k))] = down;
    }
    // Collision is on, so solid blocks stop this player; a test that wants physics adds the
    // rigidbody itself.
    int addPlayer(Vec3 position) {
        const int i = add("Player", position);
        at(i).scripts = {"PlayerController"};
        at(i).scriptCount = 1;
        at(i).hasCollision = true;
        return i;
    }
    // The collector has no target yet: the caller sets collectPrefabPath or collectTargetName
    // before running a frame.
    int addCollector(Vec3 position) {
        const int i = add("Collector", position);
        at(i).scripts = {"CollectOnTouch"};
        at(i).scriptCount = 1;
        return i;
    }
    // Text objects carry no mesh (-1) and no shape, only the string that the score update may
    // rewrite.
    int addText(const std::string& name, const std::string& text) {
        const int i = add(name, {0, 0, 0}, {1, 1, 1}, -1);
        at(i).isText = true;
        at(i).hasShape = false;
        at(i).text = text;
        return i;
    }
    // The stored root name differs from the file's stem, which lets the spawn test see that an
    // instance is named "Coin" after the file and not "CoinRoot".
    std::string coinPrefab() {
        SceneObject coin;
        coin.name = "CoinRoot";
        coin.scale = {0.5f, 0.5f, 0.5f};
        return writePrefab("Coin.prefab", {coin});
    }
};

TEST_F(BehavioursTest, WalkingWithoutRigidbodyIsFourUnitsPerSecondAlongTheObjectsFacing) {
    struct Case {
        const char* keys;
        float yaw;
        float dx, dz;  // after one second
    };
    // Two keys together must not be faster than one: the direction has length 1, so each axis gets
    // 4 / sqrt(2), about 2.83, instead of 4.
    const float diagonal = 4.0f / std::numbers::sqrt2_v<float>;
    const Case cases[] = {
        {"W", 0, 0, 4},          {"S", 0, 0, -4},        {"D", 0, 4, 0},
        {"A", 0, -4, 0},         {"WD", 0, diagonal, diagonal},
        {"WS", 0, 0, 0},         {"W", std::numbers::pi_v<float> / 2, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " yaw " << c.yaw);
        // All cases share one state. Without this reset the earlier players would remain as
        // colliding objects, and keys held by the last case would still steer.
        state.objects.clear();
        state.keyDown = {};
        const int player = addPlayer({0, 0, 0});
        // Keys are relative to the object's facing: a quarter turn makes W move along world +x,
        // hence the expected (4, 0) in the last case.
        at(player).rotation.y = c.yaw;
        hold(c.keys, true);
        frames(60, kDt);
        EXPECT_NEAR(at(player).position.x, c.dx, 1e-4f);
        EXPECT_NEAR(at(player).position.z, c.dz, 1e-4f);
        EXPECT_EQ(at(player).rotation.y, c.yaw) << "the player does not turn";
    }
}

TEST_F(BehavioursTest, RigidbodyPlayerAcceleratesToFourAndSlowsByItsDrag) {
    struct Case {
        const char* name;
        float mass, drag;
        int framesHeld;
        float speedHeld;     // velocity.z after the frames held (dt 0.05)
        float speedReleased; // one frame after release
    };
    // At mass 1 a frame of 0.05 s adds 1.1, so three frames give 3.3 and a fourth would give 4.4
    // but for the cap. Drag scales speed by 1 - drag * dt: 0.05 gives 0.9975 and 2 gives 0.9. Drag
    // follows the push and the cap comes last; capping before drag would leave 3.6, not 4.0, in
    // the "drag 2" case while the key is held.
    const Case cases[] = {
        {"mass 1, no drag, three frames", 1.0f, 0.0f, 3, 3.3f, 3.3f},
        {"mass 1, no drag, capped at 4", 1.0f, 0.0f, 4, 4.0f, 4.0f},
        {"default drag", 1.0f, 0.05f, 1, 1.1f * 0.9975f, 1.1f * 0.9975f * 0.9975f},
        {"drag 2 slows by a tenth", 1.0f, 2.0f, 6, 4.0f, 3.6f},
        {"mass 2 pushes half as hard", 2.0f, 0.0f, 2, 1.1f, 1.1f},
        {"mass below 0.1 acts as 0.1", 0.01f, 0.0f, 1, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        state.keyDown = {};
        const int player = addPlayer({0, 0, 0});
        at(player).hasRigidbody = true;
        // With no floor in the scene, gravity would add a fall that has nothing to do with the
        // walking under test.
        at(player).gravityStrength = 0.0f;
        at(player).mass = c.mass;
        at(player).drag = c.drag;
        hold("W", true);
        frames(c.framesHeld, 0.05f);
        EXPECT_NEAR(at(player).velocity.z, c.speedHeld, 1e-5f);
        EXPECT_EQ(at(player).velocity.x, 0.0f);
        hold("W", false);
        // Taken before the released frame to show that position advances by the velocity already
        // slowed in that frame: with drag 2 it moves 3.6 * 0.05 = 0.18.
        const float z = at(player).position.z;
        frames(1, 0.05f);
        EXPECT_NEAR(at(player).velocity.z, c.speedReleased, 1e-5f);
        EXPECT_NEAR(at(player).position.z, z + c.speedReleased * 0.05f, 1e-5f);
    }
}

TEST_F(BehavioursTest, RigidbodySpeedIsCappedAlongTheDiagonalToo) {
    const int player = addPlayer({0, 0, 0});
    at(player).hasRigidbody = true;
    at(player).gravityStrength = 0.0f;
    at(player).drag = 0.0f;
    hold("WD", true);
    // Ten frames push far past the limit. Capping each axis on its own would allow 4 * sqrt(2),
    // about 5.66; capping the length leaves about 2.83 on each axis.
    frames(10, 0.05f);
    const Vec3 v = at(player).velocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 4.0f, 1e-5f);
    EXPECT_NEAR(v.x, v.z, 1e-6f);
}

TEST_F(BehavioursTest, APlayerWalksOverAFloorButNotThroughAWall) {
    struct Case {
        const char* name;
        bool rigidbody;
        Vec3 block;   // a 2 x 2 x 2 block; the player's box spans y -1 .. 1
        // A negative value marks a case without an exact end position, which is checked only
        // against a lower bound.
        float endZ;   // after one second of W
    };
    // The floor's top is at -1.97 + 1 = -0.97, so it overlaps the player's bottom at -1 by 0.03
    // and must not count as a wall. A real wall at z 4 has its near face at 3; the player's half
    // depth of 1 and a gap of 0.001 leave its centre at 1.999.
    const Case cases[] = {
        {"a floor overlapping by 0.03", false, {0, -1.97f, 1}, 4.0f},
        {"a wall ahead", false, {0, 0, 4}, 4.0f - 2.0f - 0.001f},
        {"a rigidbody and a floor", true, {0, -1.97f, 1}, -1.0f},
        {"a rigidbody and a wall", true, {0, 0, 3}, 3.0f - 2.0f - 0.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        state.keyDown = {};
        addSolid("Block", c.block);
        const int player = addPlayer({0, 0, 0});
        at(player).hasRigidbody = c.rigidbody;
        at(player).gravityStrength = 0.0f;
        at(player).drag = 0.0f;
        hold("W", true);
        frames(60, kDt);
        if (c.endZ >= 0.0f) {
            EXPECT_NEAR(at(player).position.z, c.endZ, 1e-4f);
        } else {
            // A rigidbody needs 11 frames to reach full speed, so even an unhindered second covers
            // only about 3.67 units, not 4.
            EXPECT_GT(at(player).position.z, 3.0f) << "slid along the floor";
        }
        if (c.rigidbody && c.endZ >= 0.0f) {
            // Exactly zero: the blocked axis loses its speed, so the player does not keep pressing
            // into the wall with stored velocity.
            EXPECT_EQ(at(player).velocity.z, 0.0f) << "the wall stops it";
        }
    }
}

TEST_F(BehavioursTest, ObjectsCountAsPrefabInstancesBySourceOrByName) {
    const std::string path = root + "/Files/Coin.prefab";
    struct Case {
        const char* name;
        std::string source;
        bool active;
        std::string prefab;
        bool instance;
    };
    // The name must be the file's stem, alone or followed by an underscore, with matching case:
    // "Coin_" counts, "Coins" does not. A source path is compared after its "." and ".." parts are
    // resolved, and makes an instance of an object with any name. An inactive object, an empty
    // prefab path or an empty name never matches.
    const Case cases[] = {
        {"Coin", "", true, path, true},
        {"Coin_7", "", true, path, true},
        {"Coin_", "", true, path, true},
        {"Coins", "", true, path, false},
        {"coin", "", true, path, false},
        {"Gem", path, true, path, true},
        {"Gem", root + "/Files/./sub/../Coin.prefab", true, path, true},
        {"Gem", root + "/Files/Other.prefab", true, path, false},
        {"Coin", path, false, path, false},
        {"Coin", "", true, "", false},
        {"", "", true, root + "/Files/.prefab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " from '" << c.source << "' for '" << c.prefab << "'");
        SceneObject object;
        object.name = c.name;
        object.sourcePrefabPath = c.source;
        object.active = c.active;
        EXPECT_EQ(isPrefabInstance(object, c.prefab), c.instance);
    }
}

TEST_F(BehavioursTest, ACollectorHidesTheWholeInstanceAndCountsItOnce) {
    const std::string prefab = coinPrefab();
    const int score = addText("ScoreText", "Score: ?");
    const int collector = addCollector({0, 0, 0});
    at(collector).collectPrefabPath = prefab;
    // The instance's top lies far away; its child touches the collector.
    const int top = add("Coin", {10, 0, 0});
    at(top).sourcePrefabPath = prefab;
    const int child = add("Coin_Child", {-10, 0, 0.0f}, {1, 1, 1});
    // The parent's offset brings the child to world x 10 - 10 = 0, onto the collector. The touch
    // is found on the child, but hiding has to start from the top of the instance, or the top
    // itself would stay visible.
    at(child).parentIndex = top;
    const int grandchild = add("Spark", {0, 5, 0});
    at(grandchild).parentIndex = child;
    // It sits exactly on the collector, so only the failed prefab match keeps it active.
    const int bystander = add("Bystander", {0, 0, 0});

    frames(1, kDt);
    EXPECT_FALSE(at(top).active);
    EXPECT_FALSE(at(child).active);
    EXPECT_FALSE(at(grandchild).active) << "descendants go with it";
    EXPECT_TRUE(at(bystander).active);
    EXPECT_EQ(state.score, 1);
    EXPECT_EQ(at(score).text, "Score: 1");
    EXPECT_EQ(state.statusLine, "CollectOnTouch: score +1, sebran prefab Coin.prefab");

    // The collector still stands in the same place; the instance is skipped now because it is
    // inactive.
    frames(5, kDt);
    EXPECT_EQ(state.score, 1) << "a collected object is not counted again";
}

TEST_F(BehavioursTest, TheTargetNameRule) {
    struct Case {
        const char* name;
        float gemX;          // a unit cube gem; the collector spans x -1 .. 1
        bool firstGemActive; // an earlier, inactive object of the same name
        bool missingPrefab;  // a prefab path that names nothing: the name rule applies
        bool collected;
    };
    // Both cubes reach 1 unit from their centres, so a gem at 2.07 leaves a gap of 0.07, inside
    // the 0.08 reach, and one at 2.09 leaves 0.09, outside it. The lookup by name stops at the
    // first match even if that one is inactive, so the active gem behind it is not collected.
    const Case cases[] = {
        {"touching", 2.0f, true, false, true},
        {"within the 0.08 reach", 2.07f, true, false, true},
        {"beyond the reach", 2.09f, true, false, false},
        {"the first of the name is inactive", 2.0f, false, false, false},
        {"a missing prefab falls back to the name", 2.0f, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        state.score = 0;
        state.statusLine.clear();
        // Added before the other gem, so it has the lower index and the name lookup meets it
        // first.
        if (!c.firstGemActive) at(add("Gem", {0, 0, 0})).active = false;
        const int collector = addCollector({0, 0, 0});
        at(collector).collectTargetName = "Gem";
        if (c.missingPrefab) at(collector).collectPrefabPath = root + "/Files/Missing.prefab";
        const int gem = add("Gem", {c.gemX, 0, 0});
        frames(1, kDt);
        EXPECT_EQ(!at(gem).active, c.collected);
        EXPECT_EQ(state.score, c.collected ? 1 : 0);
        EXPECT_EQ(state.statusLine, c.collected ? "CollectOnTouch: score +1, sebran objekt Gem" : "");
    }
}

TEST_F(BehavioursTest, ACollectorNamedAsItsTargetDoesNotCollectItself) {
    const int collector = addCollector({0, 0, 0});
    at(collector).name = "Gem";
    at(collector).collectTargetName = "Gem";
    // This gem touches the collector and still stays uncounted: the lookup finds the collector
    // first under that name and does not go on to a second match.
    add("Gem", {0, 0, 0});
    frames(1, kDt);
    EXPECT_TRUE(at(collector).active);
    EXPECT_EQ(state.score, 0);
}

TEST_F(BehavioursTest, TheScoreTextIsTheFirstThatMentionsTheScore) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> texts;  // name, text
        std::vector<bool> active;
        int chosen;  // -1: none changes
    };
    // The word is sought in both the name and the text, ignoring case, in either spelling. Without
    // a match the first active text is used, and with no active text nothing changes.
    const Case cases[] = {
        {"a later one named with Score", {{"Title", "Hello"}, {"MySCORE", "0"}}, {true, true}, 1},
        {"skore in the text", {{"Title", "Hello"}, {"Label", "Skore hrace"}}, {true, true}, 1},
        {"none mentions it: the first", {{"Title", "Hello"}, {"Other", "x"}}, {true, true}, 0},
        {"inactive ones are passed over", {{"Score", "0"}, {"Other", "x"}}, {false, true}, 1},
        {"no active text at all", {{"Score", "0"}}, {false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        // A shape at index 0 checks that objects without text are passed over; it also makes text
        // i object i + 1 below.
        add("Cube", {0, 0, 0});
        for (size_t i = 0; i < c.texts.size(); ++i) at(addText(c.texts[i].first, c.texts[i].second)).active = c.active[i];
        state.score = 12;
        updateScoreText(state);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const std::string& text = at(int(i) + 1).text;
            // Works in both directions: the chosen text must show the score and every other one
            // must not.
            EXPECT_EQ(text == "Score: 12", int(i) == c.chosen) << "text " << i << ": " << text;
        }
    }
}

TEST_F(BehavioursTest, TheRandomSequenceStartsFromItsFixedSeed) {
    EXPECT_EQ(nextRandom(state), 0x42D0D7C4u);
    EXPECT_EQ(nextRandom(state), 0xE9260053u);
    // The state equals the last value returned, so comparing randomState later tells exactly how
    // many draws were made.
    EXPECT_EQ(state.randomState, 0xE9260053u);
}

TEST_F(BehavioursTest, TheFirstSpawnLandsWhereTheFirstTwoDrawsSay) {
    const std::string prefab = coinPrefab();
    const int spawner = add("Spawner", {1, 0, -1}, {3, 1, 2}, kMeshPlane);  // box x -2 .. 4, z -3 .. 1
    at(spawner).scripts = {"PlanePrefabSpawner"};
    at(spawner).scriptCount = 1;
    at(spawner).spawnerPrefabPath = prefab;

    // The draws become fractions of 2^32: 0x42D0D7C4 gives about 0.261 and 0xE9260053 about 0.911.
    // The coin therefore lands near x -0.434, z 0.643.
    frames(1, kDt);
    ASSERT_EQ(state.objects.size(), 2u);
    const SceneObject& coin = state.objects[1];
    EXPECT_EQ(coin.name, "Coin");
    EXPECT_EQ(coin.sourcePrefabPath, prefab);
    EXPECT_EQ(state.statusLine, "PlanePrefabSpawner: spawned Coin.prefab");
    // x = min.x + 0.26099... * 6, z = min.z + 0.91073... * 4; the cube of
    // half size 0.5 lies with its bottom 0.04 above the plane's top, 0.02.
    EXPECT_NEAR(coin.position.x, -2.0f + 0.2609978f * 6.0f, 1e-5f);
    EXPECT_NEAR(coin.position.z, -3.0f + 0.9107373f * 4.0f, 1e-5f);
    EXPECT_NEAR(coin.position.y, 0.06f + 0.5f, 1e-5f);
    // A spawn takes exactly two draws, x and then z; an extra one would shift every later spawn
    // point.
    EXPECT_EQ(state.randomState, 0xE9260053u);

    frames(3, kDt);
    EXPECT_EQ(state.objects.size(), 2u) << "one instance at a time";

    // Stands in for a pickup. The hidden coin stays in the list, so its replacement becomes the
    // third object, not the second.
    setActiveRecursive(state, 1, false);  // collected
    frames(1, kDt);
    EXPECT_EQ(state.objects.size(), 3u) << "replaced in the next frame";
    EXPECT_TRUE(state.objects[2].active);
    EXPECT_NE(state.randomState, 0xE9260053u) << "the sequence goes on";
}

TEST_F(BehavioursTest, ASpawnerTakesTheFirstPrefabOfFilesOrSaysThereIsNone) {
    const int spawner = add("Spawner", {0, 0, 0}, {3, 1, 3}, kMeshPlane);
    at(spawner).scripts = {"PlanePrefabSpawner"};
    at(spawner).scriptCount = 1;
    // No files are listed yet, so the spawner can only report that and leave the scene as it is.
    frames(1, kDt);
    EXPECT_EQ(state.statusLine, "PlanePrefabSpawner: v Files neni zadny .prefab.");
    EXPECT_EQ(state.objects.size(), 1u);

    const std::string prefab = coinPrefab();
    // The first entry names a file that does not exist on disk; it has to be passed over in favour
    // of the next one.
    state.fileEntries = {
        FileEntry{"Gone.prefab", root + "/Files/Gone.prefab", root + "/Files", kFilePrefab},
        FileEntry{"Coin.prefab", prefab, root + "/Files", kFilePrefab},
    };
    frames(1, kDt);
    // The choice is written back to the spawner, so later frames have a path to use.
    EXPECT_EQ(at(spawner).spawnerPrefabPath, prefab);
    EXPECT_EQ(state.objects.size(), 2u);
}

TEST_F(BehavioursTest, AnUnreadablePrefabIsReportedEachFrame) {
    const int spawner = add("Spawner", {0, 0, 0}, {3, 1, 3}, kMeshPlane);
    at(spawner).scripts = {"PlanePrefabSpawner"};
    at(spawner).scriptCount = 1;
    // The path passes a check for existence and fails only on loading, which is a different
    // message from having no prefab at all.
    at(spawner).spawnerPrefabPath = root + "/Files";  // exists, but is a folder
    for (int i = 0; i < 3; ++i) {
        // Cleared in each round so that the message can only come from the frame just run; with no
        // instance in the scene, the spawner tries again every time.
        state.statusLine.clear();
        frames(1, kDt);
        EXPECT_EQ(state.statusLine, "Prefab se nepodarilo nacist pro spawn.");
    }
    EXPECT_EQ(state.objects.size(), 1u);
}

TEST_F(BehavioursTest, SpawnedObjectsAreSteppedInTheFrameThatMadeThem) {
    SceneObject falling;
    falling.name = "Drop";
    falling.hasGravitation = true;
    const std::string prefab = writePrefab("Drop.prefab", {falling});
    const int spawner = add("Spawner", {0, 0, 0}, {3, 1, 3}, kMeshPlane);
    at(spawner).scripts = {"PlanePrefabSpawner"};
    at(spawner).scriptCount = 1;
    at(spawner).spawnerPrefabPath = prefab;
    frames(1, kDt);
    ASSERT_EQ(state.objects.size(), 2u);
    // One step of gravity is -9.8 / 60, about -0.163. Zero here would mean that the scripts ran
    // after the physics, or that the step missed objects added during the frame.
    EXPECT_NEAR(state.objects[1].gravityVelocity, -9.8f * kDt, 1e-6f);
}

TEST_F(BehavioursTest, SpawningRenumbersParentsAndLiftsTheInstanceOntoThePoint) {
    SceneObject rootObject;
    rootObject.name = "Stored";
    rootObject.position = {1, 0, 0};
    SceneObject child;
    child.name = "Child";
    // Parent indices in the file count from the prefab's own first object. With one object already
    // in the scene, 0 has to become 1 when the prefab is appended.
    child.parentIndex = 0;
    child.position = {0, -3, 0};  // the lowest point: -3 - 1 below the root
    const std::string prefab = writePrefab("Tower.prefab", {rootObject, child});
    add("Existing", {0, 0, 0});

    ASSERT_TRUE(spawnPrefab(state, prefab, "Tower.prefab", {5, 2, 7}));
    ASSERT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.objects[1].name, "Tower");
    EXPECT_EQ(state.objects[1].parentIndex, -1);
    EXPECT_EQ(state.objects[2].parentIndex, 1);
    EXPECT_EQ(state.objects[2].sourcePrefabPath, prefab);
    // The stored root position is kept as an offset in x and z: 5 + 1 = 6 and 7 + 0 = 7.
    EXPECT_NEAR(state.objects[1].position.x, 6.0f, 1e-6f);
    EXPECT_NEAR(state.objects[1].position.z, 7.0f, 1e-6f);
    // The child's bottom lies 4 below the root, so the root is lifted to y 6 and the bottom ends
    // at 6 - 3 - 1 = 2.
    EXPECT_NEAR(objectBounds(state, 2).min.y, 2.0f, 1e-5f) << "the lowest point lands at p.y";

    // A failed load must report itself and append nothing, not even part of an instance.
    EXPECT_FALSE(spawnPrefab(state, root + "/Files/None.prefab", "None.prefab", {0, 0, 0}));
    EXPECT_EQ(state.statusLine, "Prefab se nepodarilo nacist pro spawn.");
    EXPECT_EQ(state.objects.size(), 3u);
}

TEST_F(BehavioursTest, ParentCyclesEndTheWalksOverParentLinks) {
    const std::string prefab = coinPrefab();
    // Coin_A and Coin_B are each other's parent; Coin_C hangs below them.
    // All sit at the origin, so every chain of their transforms does too.
    const int a = add("Coin_A", {0, 0, 0});
    const int b = add("Coin_B", {0, 0, 0});
    const int c = add("Coin_C", {0, 0, 0});
    at(a).parentIndex = b;
    // This link closes the loop: a walk that only stops at parent -1 would never end from any of
    // the three coins.
    at(b).parentIndex = a;
    at(c).parentIndex = b;
    const int collector = addCollector({0, 0, 0});
    at(collector).collectPrefabPath = prefab;
    frames(1, kDt);
    // All three coins touch the collector, yet they hang together and count as a single pickup.
    EXPECT_EQ(state.score, 1);
    EXPECT_FALSE(at(a).active);
    EXPECT_FALSE(at(b).active);
    EXPECT_FALSE(at(c).active);

    // Coin_C has no children, so it alone comes back; the walk must not climb to its parents.
    setActiveRecursive(state, c, true);
    EXPECT_TRUE(at(c).active);
    EXPECT_FALSE(at(a).active) << "only descendants follow";
    setActiveRecursive(state, 99, true);  // nothing for an invalid index
}

}  // namespace
