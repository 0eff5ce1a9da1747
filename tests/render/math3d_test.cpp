#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <numbers>

#include "core/scene_object.h"
#include "platform/platform.h"
#include "render/camera.h"
#include "render/math3d.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The parent is an index into the list the object will be placed in, and -1 means none. The
// defaults make an unturned, unscaled root, so a test spells out only what it varies.
SceneObject at(Vec3 position, Vec3 rotation = {}, Vec3 scale = {1, 1, 1}, int parent = -1) {
    SceneObject o;
    o.position = position;
    o.rotation = rotation;
    o.scale = scale;
    o.parentIndex = parent;
    return o;
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTransform, ChildOfRotatedParentLandsAtThirteenTwoMinusOne) {
    // A quarter turn about y takes (x, y, z) to (z, y, -x), so the child's (1, 2, 3) becomes (3,
    // 2, -1), and the parent's 10 along x makes it (13, 2, -1).
    const std::vector<SceneObject> objects = {at({10, 0, 0}, {0, kPi / 2, 0}), at({1, 2, 3}, {}, {1, 1, 1}, 0)};
    expectNear(worldPosition(objects, 1), {13, 2, -1});
}

TEST(MathTransform, LocalOrderIsScaleThenZThenXThenY) {
    // With each rotation a quarter turn, the order decides where +x ends up:
    // +x is scaled to (2, 0, 0), turned about z to (0, 2, 0), about x to
    // (0, 0, 2), about y to (2, 0, 0); +y goes to (-1, 0, 0), stays, then (0, 0, 1).
    const SceneObject o = at({0, 0, 0}, {kPi / 2, kPi / 2, kPi / 2}, {2, 1, 1});
    expectNear(transformPoint(localMatrix(o), {1, 0, 0}), {2, 0, 0});
    expectNear(transformPoint(localMatrix(o), {0, 1, 0}), {0, 0, 1});
}

TEST(MathTransform, ParentChainsEndAtBadIndicesAndCycles) {
    struct Case {
        const char* name;
        int parentOfFirst;
        int parentOfSecond;
        int index;
        Vec3 expected;
    };
    const Case cases[] = {
        {"parent beyond the list is no parent", 2, -1, 0, {1, 0, 0}},
        {"index outside gives the identity", -1, -1, 5, {0, 0, 0}},
        {"negative index gives the identity", -1, -1, -1, {0, 0, 0}},
        // 0 -> 1 -> 0 -> ...: two objects, so two steps: local(0) x local(1) x local(0).
        {"a cycle ends after n steps", 1, 0, 0, {1 + 10 + 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Offsets of 1 and 10 make the sum tell which matrices were multiplied: 1 is the first
        // object alone, 12 is first, second and first again.
        const std::vector<SceneObject> objects = {at({1, 0, 0}, {}, {1, 1, 1}, c.parentOfFirst),
                                                  at({10, 0, 0}, {}, {1, 1, 1}, c.parentOfSecond)};
        SCOPED_TRACE(c.name);
        expectNear(worldPosition(objects, c.index), c.expected);
    }
}

bool sameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// All matrices at once equal the per-object walk bit for bit wherever a
// chain is at most kExactChainDepth ancestors deep, in any order of the list.
TEST(MathTransform, WorldMatricesAtOnceEqualTheWalkForShallowTrees) {
    std::vector<SceneObject> objects;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    auto value = [&] { return float(int(next() >> 8) % 2000 - 1000) / 137.0f; };
    for (int i = 0; i < 300; ++i) {
        // A parent anywhere in the list (also later), kept shallow below.
        int parent = int(next() % 4) == 0 ? -1 : int(next() % 300);
        objects.push_back(at({value(), value(), value()}, {value(), value(), value()},
                             {1.0f + value() / 50, 1.0f, 1.0f - value() / 90}, parent));
    }
    // Break chains deeper than the exact depth, and cycles, by making roots.
    for (int i = 0; i < 300; ++i) {
        int depth = 0;
        for (int p = objects[size_t(i)].parentIndex; p >= 0 && depth <= kExactChainDepth; p = objects[size_t(p)].parentIndex)
            ++depth;
        if (depth > kExactChainDepth - 1) objects[size_t(i)].parentIndex = -1;
    }
    objects.push_back(at({1, 2, 3}, {}, {1, 1, 1}, 999));  // a parent index past the list
    const std::vector<Mat4> world = worldMatrices(objects);
    ASSERT_EQ(world.size(), objects.size());
    int withParents = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_TRUE(sameBits(world[i], worldMatrix(objects, int(i)))) << i;
        withParents += objects[i].parentIndex >= 0;
    }
    EXPECT_GT(withParents, 100);
}

// Matrices kept from the frame before are reused only for objects whose
// position, rotation and scale have the same bits: every call equals a fresh
// one while objects move, turn by -0 instead of 0, become NaN, get a parent,
// and the list grows and shrinks.
TEST(MathTransform, KeptLocalMatricesGiveTheFreshResult) {
    std::vector<SceneObject> objects;
    for (int i = 0; i < 40; ++i)
        objects.push_back(at({float(i), 1, 2}, {0.1f * float(i), 0, 0}, {1, 1, 1}, i % 5 == 0 ? -1 : i - 1));
    LocalMatrices kept;
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<Mat4> reused = worldMatrices(objects, kept), fresh = worldMatrices(objects);
        ASSERT_EQ(reused.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) EXPECT_TRUE(sameBits(reused[i], fresh[i])) << i;
    };
    check("first");
    check("unchanged");
    objects[3].position.x += 0.5f;
    objects[7].rotation.y = -0.0f;
    objects[8].scale.z = std::nanf("");
    check("moved");
    objects[7].rotation.y = 0.0f;
    objects[12].parentIndex = 30;
    check("parents");
    objects.resize(25);
    check("shorter");
    for (int i = 0; i < 10; ++i) objects.push_back(at({1, 1, 1}, {0.3f, 0.2f, 0.1f}, {2, 2, 2}, -1));
    check("longer");
}

// A chain of 20,000 and a cycle of 20,000 cost one product per object; the
// chain's positions add up, the cycle is cut where it would repeat.
TEST(MathTransform, WorldMatricesOfLongChainsAndCycles) {
    const int n = 20000;
    std::vector<SceneObject> chain;
    for (int i = 0; i < n; ++i) chain.push_back(at({1, 0, 0}, {}, {1, 1, 1}, i - 1));
    std::vector<Mat4> world = worldMatrices(chain);
    EXPECT_FLOAT_EQ(world[size_t(n - 1)].m[3], float(n));
    EXPECT_FLOAT_EQ(world[100].m[3], 101.0f);

    std::vector<SceneObject> cycle = chain;
    cycle[0].parentIndex = n - 1;  // 0 <- n-1 <- ... <- 1 <- 0
    world = worldMatrices(cycle);
    // The walk starts at object 0 and climbs 0, n-1, n-2, ..., 1; the link
    // from 1 back to 0 is cut, so 1 is the root and 0 lies n - 1 below it.
    EXPECT_FLOAT_EQ(world[1].m[3], 1.0f);
    EXPECT_FLOAT_EQ(world[0].m[3], float(n));
    for (const Mat4& m : world) EXPECT_TRUE(std::isfinite(m.m[3]));
}

TEST(MathTransform, TransformPointDividesOnlyByAMeaningfulW) {
    Mat4 m;
    // A default Mat4 is the identity, so this element alone becomes the w of the result: 2 halves
    // the point.
    m.m[15] = 2.0f;
    expectNear(transformPoint(m, {2, 4, 6}), {1, 2, 3});
    m.m[15] = 1.000001f;  // within 0.00001 of 1: no division
    EXPECT_EQ(transformPoint(m, {2, 4, 6}), (Vec3{2, 4, 6}));
    m.m[15] = 0.0f;  // w of 0: no division either
    EXPECT_EQ(transformPoint(m, {2, 4, 6}), (Vec3{2, 4, 6}));
}

TEST(MathTransform, InvertAffineRoundTripsAndRejectsSingular) {
    const Mat4 m = localMatrix(at({3, -2, 5}, {0.3f, -1.1f, 0.7f}, {2, 0.5f, 3}));
    Mat4 inv;
    ASSERT_TRUE(invertAffine(m, inv));
    const Mat4 id = mul(m, inv);
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;

    Mat4 flat = localMatrix(at({1, 1, 1}, {}, {1, 0, 1}));
    EXPECT_FALSE(invertAffine(flat, inv));
    // det = 0.01^3 = 1e-6 is at the threshold and fails; a little more passes.
    Mat4 tiny = localMatrix(at({}, {}, {0.01f, 0.01f, 0.01f}));
    EXPECT_FALSE(invertAffine(tiny, inv));
    // 0.0101 cubed is about 1.03e-6, just over the threshold.
    tiny = localMatrix(at({}, {}, {0.0101f, 0.0101f, 0.0101f}));
    EXPECT_TRUE(invertAffine(tiny, inv));
}

TEST(MathTransform, WorldToLocal) {
    std::vector<SceneObject> objects = {at({10, 0, 0}, {0, kPi / 2, 0})};
    // The first transform test run backwards: the same parent and world point must give back the
    // child's (1, 2, 3).
    expectNear(worldToLocal(objects, {13, 2, -1}, 0), {1, 2, 3}, 1e-4f);
    // Neither -1 nor an index past the one object names a parent, so the point comes back exactly
    // as given.
    EXPECT_EQ(worldToLocal(objects, {5, 6, 7}, -1), (Vec3{5, 6, 7}));
    EXPECT_EQ(worldToLocal(objects, {5, 6, 7}, 1), (Vec3{5, 6, 7}));
    // A parent squashed flat does not invert: its world position is subtracted.
    objects[0] = at({10, 1, 0}, {}, {1, 0, 1});
    // (13, 2, -1) minus (10, 1, 0); the parent's scale and rotation play no part in this fallback.
    expectNear(worldToLocal(objects, {13, 2, -1}, 0), {3, 1, -1});
}

TEST(MathTransform, NormalizeZeroesTinyVectors) {
    // Below the cutoff the result is a zero vector instead of a division by almost nothing, so
    // callers must expect a length of 0 as well as 1.
    EXPECT_EQ(normalize({0.000005f, 0, 0}), (Vec3{0, 0, 0}));
    expectNear(normalize({3, 0, 4}), {0.6f, 0, 0.8f});
}

TEST(MathProjection, DefaultCameraFigures) {
    const Rect viewport{0, 0, 1360, 820};
    const Mat4 vp = viewProjection(EditorCamera{}, viewport);
    ScreenVertex s;
    ASSERT_TRUE(projectToScreen(transformClip(vp, {0, 4, 0}), viewport, s));
    EXPECT_NEAR(s.x, 680.0f, 0.01f);
    // Looking down by 0.24 rad puts a point at eye height above the centre.
    EXPECT_NEAR(s.y / 820.0f, 0.325f, 0.002f);
    // Screen y grows downwards, so above the centre means less than 410; 0.325 of 820 is about
    // 266.
    EXPECT_LT(s.y, 410.0f);
}

TEST(MathProjection, DepthRangeAndFailures) {
    // Placed away from the origin on purpose: the centre is (300, 200), while a mapping that
    // ignored left and top would give (200, 150).
    const Rect viewport{100, 50, 500, 350};
    const Mat4 proj = projectionMatrix(viewport);
    // The points lie on the view axis, and w equals the view depth, which is why invW is 0.01 at a
    // depth of 100.
    const auto project = [&](float viewZ, ScreenVertex& s) {
        return projectToScreen(transformClip(proj, {0, 0, viewZ}), viewport, s);
    };
    ScreenVertex s;
    ASSERT_TRUE(project(0.1f, s));
    EXPECT_NEAR(s.depth, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.x, 300.0f);
    EXPECT_FLOAT_EQ(s.y, 200.0f);
    ASSERT_TRUE(project(100.0f, s));
    EXPECT_NEAR(s.depth, 1.0f, 1e-6f);
    EXPECT_NEAR(s.invW, 0.01f, 1e-7f);
    EXPECT_FALSE(project(0.04f, s));   // w <= 0.05
    EXPECT_FALSE(project(-3.0f, s));   // behind
    // The far test allows 0.001 of slack, which depth only passes far out.
    EXPECT_TRUE(project(200.0f, s));
    // Depth runs as about 1.001 x (1 - 0.1 / z). At z = 200 that is 1.0005, inside the slack and
    // clamped to exactly 1; at z = 1e6 it is 1.001001, just past it.
    EXPECT_EQ(s.depth, 1.0f);
    EXPECT_FALSE(project(1e6f, s));
    // Just off-axis at the near plane the window coordinates are clamped.
    ASSERT_TRUE(projectToScreen({1e9f, -1e9f, 0.0f, 1.0f}, viewport, s));
    EXPECT_EQ(s.x, 100000.0f);
    // Clip y points up and screen y down, so the large negative y ends at the positive limit.
    EXPECT_EQ(s.y, 100000.0f);
}

TEST(MathProjection, AspectFollowsTheViewportAndSurvivesZeroSize) {
    const Mat4 wide = projectionMatrix({0, 0, 200, 100});
    // Twice as wide as high, so x is scaled half as much as y and shapes keep their proportions.
    EXPECT_NEAR(wide.m[0] * 2.0f, wide.m[5], 1e-5f);
    // Width over height would be 0 / 0 here; the matrix must stay finite and falls back to an
    // aspect of 1.
    const Mat4 empty = projectionMatrix({0, 0, 0, 0});
    EXPECT_TRUE(std::isfinite(empty.m[0]));
    EXPECT_FLOAT_EQ(empty.m[0], empty.m[5]);
}

// Held keys stay down until keyDown is cleared, so they add up within a test. run() sums its time
// in floats and may take a step more than expected, which does not matter when the end state is a
// limit.
class CameraKeysTest : public ::testing::Test {
protected:
    EditorState state;
    void hold(int key) { state.keyDown[size_t(key)] = true; }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) updateCameraKeys(state, 0.05f);
    }
};

TEST_F(CameraKeysTest, PitchStopsAtTheLimit) {
    hold(vk::Up);
    run(3.0f);
    EXPECT_FLOAT_EQ(state.camera.pitch, 1.1f);
    // Without this Up would still be held against Down. The way from 1.1 to -1.1 is 2.2 rad, hence
    // the longer run.
    state.keyDown = {};
    hold(vk::Down);
    run(5.0f);
    EXPECT_FLOAT_EQ(state.camera.pitch, -1.1f);
}

TEST_F(CameraKeysTest, DiagonalMovesAtTheSameSpeed) {
    state.camera.pitch = 0.6f;  // pitch must not tilt the flat directions
    hold(vk::letter('W'));
    hold(vk::letter('D'));
    const Vec3 start = state.camera.position;
    updateCameraKeys(state, 0.5f);
    const Vec3 moved = state.camera.position - start;
    // 4.4 units a second for half a second. Adding both directions without normalising would give
    // about 3.11.
    EXPECT_NEAR(length(moved), 2.2f, 1e-5f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.x, moved.z, 1e-5f);  // yaw 0: forward +z, right +x
}

TEST_F(CameraKeysTest, ArrowsTurnAndSpaceShiftLift) {
    hold(vk::Right);
    hold(vk::Space);
    updateCameraKeys(state, 0.2f);
    // 0.2 s at 1.75 rad a second; the lift below uses the same 4.4 units a second as flying.
    EXPECT_FLOAT_EQ(state.camera.yaw, 0.35f);
    EXPECT_NEAR(state.camera.position.y, 4.0f + 0.88f, 1e-5f);
    hold(vk::Shift);  // Space and Shift cancel out
    // Right is still held and goes on turning the camera, so only the position is compared.
    const Vec3 before = state.camera.position;
    updateCameraKeys(state, 0.2f);
    EXPECT_EQ(state.camera.position, before);
}

TEST_F(CameraKeysTest, HubAndBlueprintEditorFreezeTheCamera) {
    hold(vk::letter('W'));
    hold(vk::Left);
    state.projectHubShown = true;
    updateCameraKeys(state, 0.1f);
    // Switched off before the next step, so that the blueprint mode has to freeze the camera on
    // its own.
    state.projectHubShown = false;
    state.editorMode = kModeBlueprint;
    updateCameraKeys(state, 0.1f);
    EXPECT_EQ(state.camera.position, EditorCamera{}.position);
    EXPECT_EQ(state.camera.yaw, 0.0f);
    // The game runtime flies whatever the flags say.
    state.gameRuntime = true;
    // Blueprint mode is still set and W still held, so the movement shows that the runtime
    // overrides the freeze.
    updateCameraKeys(state, 0.1f);
    EXPECT_NE(state.camera.position, EditorCamera{}.position);
}

TEST(RenderCamera, PlayModeLooksThroughTheFirstCameraObjectEvenInactive) {
    EditorState state;
    // Turned and raised so that an inherited angle would show: the camera's position goes through
    // the parent, its yaw and pitch do not.
    SceneObject parent = at({0, 10, 0}, {0.5f, 0.5f, 0});
    SceneObject cam = at({1, 2, 3}, {-0.3f, 0.7f, 0}, {1, 1, 1}, 0);
    cam.isCamera = true;
    cam.active = false;
    // Also a camera, but later in the list, so it must lose to the inactive one before it.
    SceneObject second = at({9, 9, 9});
    second.isCamera = true;
    state.objects = {parent, cam, second};
    EXPECT_EQ(renderCamera(state).position, EditorCamera{}.position);  // edit mode
    state.playMode = true;
    const EditorCamera c = renderCamera(state);
    expectNear(c.position, worldPosition(state.objects, 1));
    EXPECT_FLOAT_EQ(c.yaw, 0.7f);     // its own rotation, not the parent's
    EXPECT_FLOAT_EQ(c.pitch, -0.3f);
    // With no camera object left, play mode falls back to the editor's camera.
    state.objects = {parent};
    EXPECT_EQ(renderCamera(state).position, EditorCamera{}.position);
}

}  // namespace
