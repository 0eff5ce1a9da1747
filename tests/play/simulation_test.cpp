// The simulation step against figures worked out by hand: falls and landings,
// the rigidbody's drag, the sub-steps of a long move, the floor rule of
// horizontal moves, the boxes objects collide as, and the animations.
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "play/simulation.h"
#include "play_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The Ground's box top: the flat mesh at -1.05 made 0.04 thick.
constexpr float kGroundTop = -1.03f;

class SimulationTest : public PlayFixture {};

// One row of the fall table. The flags are applied on top of hasGravitation, which the test sets
// for each row, the rigidbody included.
struct FallCase {
    const char* name;
    bool collision;
    bool rigidbody;
    bool marker;          // an entity: never falls
    bool restsOnGround;
};

TEST_F(SimulationTest, FallsLandOnTheGroundOrPassThrough) {
    const FallCase cases[] = {
        {"gravitation with collision", true, false, false, true},
        {"rigidbody", true, true, false, true},
        {"gravitation without collision", false, false, false, false},
        {"entity with gravitation", true, false, true, false},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        addGround();
        const int box = add("Box", {0, 3, 0});
        at(box).hasGravitation = true;
        at(box).hasCollision = c.collision;
        at(box).hasRigidbody = c.rigidbody;
        at(box).isEntity = c.marker;

        frames(1, kDt);
        if (!c.marker) {
            // One frame of free fall: the speed grows by 9.8 per second.
            EXPECT_NEAR(at(box).gravityVelocity, c.rigidbody ? -9.8f / 60 * (1 - 0.05f / 60) : -9.8f / 60, 1e-6f);
        }
        // Together with the first frame this makes 120, or two seconds. The box has 3.03 units to
        // fall, which takes about 0.8 seconds, so it has long been at rest when checked.
        frames(119, kDt);
        if (c.restsOnGround) {
            // A landed box keeps a gap of 0.001 above the surface: its bottom is at -1.029 and its
            // centre, one unit higher, at -0.029.
            EXPECT_NEAR(objectBounds(state, box).min.y, kGroundTop + 0.001f, 1e-5f);
            EXPECT_NEAR(at(box).position.y, kGroundTop + 0.001f + 1.0f, 1e-5f);
            EXPECT_EQ(at(box).gravityVelocity, 0.0f);
            EXPECT_EQ(at(box).velocity.y, 0.0f);
        } else if (c.marker) {
            EXPECT_EQ(at(box).position.y, 3.0f);
        } else {
            // 120 frames of free fall: 3 - 9.8 dt^2 (1 + 2 + ... + 120).
            EXPECT_NEAR(at(box).position.y, 3.0f - 9.8f * kDt * kDt * 7260.0f, 1e-3f);
            EXPECT_NEAR(at(box).gravityVelocity, -9.8f * 2.0f, 1e-4f);
        }
    }
}

struct DragCase {
    float dt;
    float drag;
    float velocityY;  // after one step from rest
};

TEST_F(SimulationTest, RigidbodyDragIsClampedAndItsFactorNeverNegative) {
    const DragCase cases[] = {
        {0.1f, 0.05f, -0.98f * 0.995f},  // the default drag
        {0.1f, 5.0f, -0.98f * 0.5f},
        {0.1f, 9.0f, -0.98f * 0.5f},     // above 5 acts as 5
        {0.1f, -3.0f, -0.98f},           // below 0 acts as 0
        {0.25f, 5.0f, 0.0f},             // 1 - 0.25 * 5 < 0 becomes 0
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " drag " << c.drag);
        state.objects.clear();
        const int body = add("Body", {0, 10, 0});
        at(body).hasRigidbody = true;
        at(body).hasCollision = true;
        at(body).drag = c.drag;
        stepObject(state, body, c.dt);
        EXPECT_NEAR(at(body).velocity.y, c.velocityY, 1e-6f);
        // A rigidbody's fall speed is held in two fields, which must agree after a step.
        EXPECT_EQ(at(body).gravityVelocity, at(body).velocity.y);
        // The move uses the speed already updated in this step: 10 - 0.9751 * 0.1 = 9.9025 in the
        // first row.
        EXPECT_NEAR(at(body).position.y, 10.0f + c.velocityY * c.dt, 1e-5f);
    }
}

TEST_F(SimulationTest, LongMovesAreSplitIntoAtMostSixtyFourPieces) {
    struct Case {
        Vec3 delta;
        int steps;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Pieces are at most 0.2 long, measured on the largest component and not on the vector's
    // length: (1, 0, -3) gives 3 / 0.2 = 15, while its length of 3.16 would give 16. A move of 20
    // would need 100 and is capped at 64, as is infinity; zero and NaN give 1.
    const Case cases[] = {
        {{0, 0, 0}, 1},     {{0.2f, 0, 0}, 1},  {{0, 0.21f, 0}, 2},  {{3, 0, 0}, 15},   {{0, -3, 0}, 15},
        {{1, 0, -3}, 15},   {{20, 0, 0}, 64},   {{0, inf, 0}, 64},   {{std::nanf(""), 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << " " << c.delta.y << " " << c.delta.z);
        EXPECT_EQ(subStepCount(c.delta), c.steps);
    }
}

TEST_F(SimulationTest, ALongFallInOneMoveStillStopsOnAThinPlane) {
    addSolid("Plane", {0, 0, 0}, {5, 1, 5}, kMeshPlane);  // a box 0.04 thick
    const int box = add("Box", {0, 5, 0});
    // The mover needs the flag too: an object without collision passes through solid ones.
    at(box).hasCollision = true;
    // 20 units in 64 pieces of 0.3125, thinner than the box: it cannot jump
    // the plane.
    moveWithCollision(state, box, {0, -20, 0});
    // The plane's box reaches 0.02 above its centre, and the mover stops 0.001 above that.
    EXPECT_NEAR(objectBounds(state, box).min.y, 0.02f + 0.001f, 1e-5f);
}

TEST_F(SimulationTest, HorizontalMovesSlideOverFloorsAndStopAtWalls) {
    // The overlap follows from blockY: the mover's top is at 1 and the block's bottom at blockY -
    // 1, so 1.97 gives 0.03 and 1.8 gives 0.2. The limit between floor and wall lies somewhere
    // between these two. Against the wall at x = 3, the block's near face is at 2 and the mover's
    // half width is 1, so it stops at 0.999.
    struct Case {
        const char* name;
        float blockX;      // a 2 x 2 x 2 block beside the mover
        float blockY;      // the mover's box spans y -1 .. 1
        bool blockActive;
        float delta;       // along x
        float endX;
    };
    const Case cases[] = {
        {"vertical overlap 0.03 is a floor", 3.0f, 1.97f, true, 2.0f, 2.0f},
        {"vertical overlap 0.2 is a wall", 3.0f, 1.8f, true, 2.0f, 3.0f - 1.0f - 1.0f - 0.001f},
        {"a wall on the other side", -3.0f, 0.0f, true, -2.0f, -3.0f + 1.0f + 1.0f + 0.001f},
        {"an inactive wall", 3.0f, 0.0f, false, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        const int block = addSolid("Block", {c.blockX, c.blockY, 0});
        at(block).active = c.blockActive;
        const int mover = add("Mover", {0, 0, 0});
        at(mover).hasCollision = true;
        // The velocity is 3 in each row, even where the move goes to -2: the distance comes from
        // the delta argument, and velocity serves only to show whether a stop cleared it.
        at(mover).velocity = {3, 0, 0};
        moveWithCollision(state, mover, {c.delta, 0, 0});
        EXPECT_NEAR(at(mover).position.x, c.endX, 1e-5f);
        EXPECT_EQ(at(mover).velocity.x, c.endX == c.delta ? 3.0f : 0.0f) << "a stop ends the motion on x";
    }
}

TEST_F(SimulationTest, BoxesComeFromMeshesOrCornersAndAreNeverThinnerThanTheMinimum) {
    struct Case {
        const char* name;
        Vec3 position, scale;
        int mesh;
        bool shape;
        AABB box;
    };
    // An axis thinner than 0.04 is widened around its centre, so scale zero at x = 1 gives 0.98 to
    // 1.02. Without a shape or a valid mesh the box comes from corners at +-1: position 1 with
    // scale 2 spans -1 to 3.
    const Case cases[] = {
        {"the flat ground", {0, 0, 0}, {1, 1, 1}, kMeshGround, true, {{-9, -1.07f, -9}, {9, -1.03f, 11}}},
        {"no shape: the corners", {1, 0, 0}, {2, 1, 1}, kMeshSphere, false, {{-1, -1, -1}, {3, 1, 1}}},
        {"a mesh past the library", {0, 2, 0}, {1, 1, 1}, 99, true, {{-1, 1, -1}, {1, 3, 1}}},
        {"a flattened plane", {0, 0.5f, 0}, {2, 0, 1}, kMeshPlane, true, {{-2, 0.48f, -1}, {2, 0.52f, 1}}},
        {"scale zero", {1, 2, 3}, {0, 0, 0}, kMeshCube, true, {{0.98f, 1.98f, 2.98f}, {1.02f, 2.02f, 3.02f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        const int i = add("Object", c.position, c.scale, c.mesh);
        at(i).hasShape = c.shape;
        const AABB box = objectBounds(state, i);
        EXPECT_NEAR(box.min.x, c.box.min.x, 1e-5f);
        EXPECT_NEAR(box.min.y, c.box.min.y, 1e-5f);
        EXPECT_NEAR(box.min.z, c.box.min.z, 1e-5f);
        EXPECT_NEAR(box.max.x, c.box.max.x, 1e-5f);
        EXPECT_NEAR(box.max.y, c.box.max.y, 1e-5f);
        EXPECT_NEAR(box.max.z, c.box.max.z, 1e-5f);
    }
}

TEST_F(SimulationTest, AnimationsRotatePulseAndBounce) {
    struct Case {
        const char* name;
        AnimationType type;
        float speed, time, dt;
        Vec3 rotation, scale, position;  // after one step from rest at the origin
    };
    const float pi = std::numbers::pi_v<float>;
    // Rotation adds speed * dt, 2 * 0.1 = 0.2. The last row has half the bounce row's speed at
    // twice its time, so speed * time is pi / 8 in both, and an unlisted type must give the same
    // 0.01.
    const Case cases[] = {
        {"rotation", kAnimationRotation, 2.0f, 0.0f, 0.1f, {0, 0.2f, 0}, {1, 1, 1}, {0, 0, 0}},
        {"pulse at pi/6", kAnimationPulse, 1.0f, pi / 6, 0.1f, {0, 0, 0}, {1.08f, 1.08f, 1.08f}, {0, 0, 0}},
        {"pulse at 0", kAnimationPulse, 1.0f, 0.0f, 0.1f, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
        {"bounce at pi/8", kAnimationBounce, 1.0f, pi / 8, 0.1f, {0, 0, 0}, {1, 1, 1}, {0, 0.01f, 0}},
        {"another type bounces", 7, 0.5f, pi / 4, 0.1f, {0, 0, 0}, {1, 1, 1}, {0, 0.01f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.clear();
        const int i = add("Animated", {0, 0, 0}, {1, 1, 1});
        at(i).hasAnimation = true;
        at(i).animationType = c.type;
        at(i).animationSpeed = c.speed;
        // The time is set directly and stepObject called alone, because frames() would add dt to
        // the clock first and shift the phase the expected figures rest on.
        state.time = c.time;
        stepObject(state, i, c.dt);
        EXPECT_NEAR(at(i).rotation.y, c.rotation.y, 1e-6f);
        EXPECT_NEAR(at(i).scale.x, c.scale.x, 1e-6f);
        EXPECT_NEAR(at(i).scale.z, c.scale.z, 1e-6f);
        EXPECT_NEAR(at(i).position.y, c.position.y, 1e-6f);
    }
}

TEST_F(SimulationTest, InactiveObjectsAndInvalidIndicesAreLeftAlone) {
    const int box = add("Box", {0, 3, 0});
    at(box).hasGravitation = true;
    at(box).hasAnimation = true;
    // Both gravitation and an animation are switched on, so a step that ignored the inactive flag
    // would change the height or the angle.
    at(box).active = false;
    frames(10, kDt);
    EXPECT_EQ(at(box).position.y, 3.0f);
    EXPECT_EQ(at(box).rotation.y, 0.0f);
    moveWithCollision(state, box, {1, 1, 1});
    // The list holds one object, so 5, -1 and 7 lie outside it. These calls must return without
    // reading an element, and the box must stay where it was.
    moveWithCollision(state, 5, {1, 1, 1});
    moveWithCollision(state, -1, {1, 1, 1});
    stepObject(state, 7, kDt);
    EXPECT_EQ(at(box).position, (Vec3{0, 3, 0}));
}

}  // namespace
