/*
 * These tests send wheel, drag and key input to the editor state and compare the camera, the
 * dragged object or the panel scroll with what the gesture should give. Camera and gizmo tests
 * project world points to pixels to find where to press and where a point ended up. Panel tests
 * draw a frame after each change before they check, because the rows and click regions they look
 * at are recorded while drawing.
 */
#include <cmath>

#include "editor/editor_input.h"
#include "editor/hierarchy.h"
#include "editor/inspector.h"
#include "editor/view_navigation.h"
#include "editor/viewport_interaction.h"
#include "editor_fixture.h"
#include "render/camera.h"
#include "render/math3d.h"

namespace {

class NavigationTest : public EditorFixture {};

float distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(DollyStep, ABackwardNotchUndoesTheForwardOneAtEveryDepth) {
    // Far, at the fraction's switch-over and close to (and behind) the focus.
    for (float depth : {80.0f, 12.0f, 2.6f, 2.5f, 2.4f, 1.0f, 0.0f, -3.0f}) {
        // The step length depends on the depth, so the reverse step is measured from where the
        // first one ends: depth + back here, depth - forward below. Two steps measured from the
        // same depth would not cancel, and the camera would creep as the wheel goes to and fro.
        const float back = dollyStep(depth, false);
        EXPECT_NEAR(dollyStep(depth + back, true), back, 1e-4f) << depth;
        const float forward = dollyStep(depth, true);
        EXPECT_NEAR(dollyStep(depth - forward, false), forward, 1e-4f) << depth;
        // The floor keeps the wheel moving the camera at or behind the focus, where a pure
        // fraction of the depth would shrink to nothing or turn negative.
        EXPECT_GE(forward, kDollyMinimumStep) << depth;
    }
    EXPECT_GT(dollyStep(40.0f, true), dollyStep(10.0f, true)) << "farther away, longer steps";
}

TEST_F(NavigationTest, TheWheelDolliesAlongTheViewOrStepsTheFlySpeed) {
    add("Target", {0, 0, 0});
    state.selectedObject = 0;
    const EditorCamera start = state.camera;
    const Vec3 forward = forwardVector(start.yaw, start.pitch);
    const int x = (state.viewportRect.left + state.viewportRect.right) / 2, y = 300;
    editorWheel(state, x, y, 3);
    const Vec3 moved = state.camera.position - start.position;
    // The projection onto the view direction equals the full distance only when the movement has
    // no sideways part and goes forward.
    EXPECT_NEAR(dot(moved, forward), distance(state.camera.position, start.position), 1e-4f) << "along the view";
    EXPECT_GT(dot(moved, forward), 0.0f);
    EXPECT_EQ(state.camera.yaw, start.yaw);
    editorWheel(state, x, y, -3);
    EXPECT_NEAR(distance(state.camera.position, start.position), 0.0f, 1e-4f);

    // During mouse look: the speed, within its bounds, and no movement.
    beginMouseLook(state, x, y);
    const Vec3 before = state.camera.position;
    editorWheel(state, x, y, 1);
    // One notch multiplies the speed: 4.4 becomes the 6.60 shown in the status line, a factor of
    // 1.5.
    EXPECT_FLOAT_EQ(state.cameraFlySpeed, 4.4f * kFlySpeedFactor);
    EXPECT_EQ(state.statusLine, "Rychlost kamery: 6.60 jednotek/s.");
    // Forty notches run far past either bound, so the result must be exactly the limit.
    editorWheel(state, x, y, 40);
    EXPECT_FLOAT_EQ(state.cameraFlySpeed, kFlySpeedMaximum);
    editorWheel(state, x, y, -40);
    EXPECT_FLOAT_EQ(state.cameraFlySpeed, kFlySpeedMinimum);
    EXPECT_EQ(distance(state.camera.position, before), 0.0f);
    endMouseLook(state);

    // Nothing while a gizmo drag runs or an overlay is open.
    state.gizmoDragging = true;
    editorWheel(state, x, y, 2);
    state.gizmoDragging = false;
    state.renameOpen = true;
    editorWheel(state, x, y, 2);
    state.renameOpen = false;
    // This stays set to the end, so it comes last; the pan is refused in the game runtime as well.
    state.gameRuntime = true;
    editorWheel(state, x, y, 2);
    EXPECT_FALSE(beginMiddlePan(state, x, y));
    EXPECT_EQ(distance(state.camera.position, before), 0.0f);
}

TEST_F(NavigationTest, AMiddleDragKeepsThePointAtTheFocusDepthUnderThePointer) {
    add("Target", {0, 0, 0});
    // The selected object supplies the focus depth, and the pan is scaled for that depth. An
    // object nearer or farther would slide relative to the pointer.
    state.selectedObject = 0;
    float sx = 0, sy = 0;
    ASSERT_TRUE(projectToViewport(state, {0, 0, 0}, sx, sy));
    ASSERT_FALSE(beginMiddlePan(state, 10, 300)) << "the Hierarchy, not the Scene view";
    ASSERT_TRUE(beginMiddlePan(state, int(sx), int(sy)));
    const float yaw = state.camera.yaw, pitch = state.camera.pitch;
    updateMiddlePan(state, int(sx) + 60, int(sy) - 40);
    endMiddlePan(state);
    EXPECT_FALSE(state.middlePanHeld);
    EXPECT_EQ(state.camera.yaw, yaw);
    EXPECT_EQ(state.camera.pitch, pitch);
    float nx = 0, ny = 0;
    ASSERT_TRUE(projectToViewport(state, {0, 0, 0}, nx, ny));
    // The object lies on the focus plane, so it follows the pointer.
    EXPECT_NEAR(nx - sx, 60.0f, 1.5f);
    EXPECT_NEAR(ny - sy, -40.0f, 1.5f);
}

TEST_F(NavigationTest, FFramesTheSelectionLikeADoubleClickOnItsRow) {
    add("A", {3, 0, 5});
    state.selectedObject = 0;
    // The copy gives both paths the same starting camera, so their results can be compared
    // exactly.
    EditorState viaRow = state;
    focusCameraOn(viaRow, 0);
    frameSelection(state);
    EXPECT_EQ(distance(state.camera.position, viaRow.camera.position), 0.0f);
    EXPECT_EQ(state.statusLine, viaRow.statusLine);
    // With nothing selected the key only reports it; the camera must stay where it was.
    state.selectedObject = -1;
    const EditorCamera before = state.camera;
    frameSelection(state);
    EXPECT_EQ(distance(state.camera.position, before.position), 0.0f);
    EXPECT_EQ(state.statusLine, "F: neni vybrany zadny objekt.");
}

// A Shift-held drag lands the dragged axis on its tool's steps, in world
// values; without Shift the same drag is free.
TEST_F(NavigationTest, ShiftSnapsEachToolToItsStep) {
    // Snapping the child's local x would miss the world grid: local 0.25 gives world 0.35, which
    // is 1.4 steps of 0.25.
    const int parent = add("Parent", {0.1f, 0, 0});
    add("Child", {0.3f, 0, 0}, parent);  // world x 0.4: the snap is in world units
    const struct {
        int tool;
        float Vec3::*component;
        float step;  // in the object's stored value
        const char* statusStart;
    } cases[] = {
        {kToolMove, &Vec3::x, 0.25f, "Move gizmo (Shift): X = "},
        {kToolRotate, &Vec3::x, kSnapRotateRadians, "Rotate gizmo (Shift): X = "},
        {kToolScale, &Vec3::x, kSnapScaleStep, "Scale gizmo (Shift): X = "},
    };
    for (const auto& c : cases) {
        for (int travel : {7, 23, 38, -17}) {
            // The previous drag changed the child, so it is rebuilt for each round; otherwise the
            // start value would depend on the order of the cases.
            state.objects[1] = SceneObject{};
            state.objects[1].name = "Child";
            state.objects[1].position = {0.3f, 0, 0};
            state.objects[1].parentIndex = parent;
            state.selectedObject = 1;
            state.transformTool = c.tool;
            float tx = 0, ty = 0;
            Vec3 tip = worldPosition(state.objects, 1);
            // The press has to hit the X handle, so the arrow's tip is computed in world space and
            // projected to the pixel to grab.
            tip.x += kGizmoArrowLength;
            ASSERT_TRUE(projectToViewport(state, tip, tx, ty));
            ASSERT_TRUE(beginGizmoDrag(state, int(tx), int(ty)));
            // Shift is held for this one update only, which shows that snapping is decided at each
            // update and not when the drag begins.
            deliverKey(vk::Shift, true);
            updateGizmoDrag(state, int(tx) + travel, int(ty));
            deliverKey(vk::Shift, false);
            const SceneObject& o = state.objects[1];
            // Move is read as a world position because that is what snaps; the stored x differs
            // from it by the parent's 0.1.
            float value = c.tool == kToolMove ? worldPosition(state.objects, 1).x
                          : c.tool == kToolRotate ? o.rotation.*c.component
                                                  : o.scale.*c.component;
            // A snapped value divided by its step is a whole number, within float error: 0.5 /
            // 0.25 = 2.
            const float steps = value / c.step;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << c.tool << " " << travel;
            EXPECT_EQ(state.statusLine.rfind(c.statusStart, 0), 0u) << state.statusLine;
            // Shift released: free again, off the steps for this travel.
            updateGizmoDrag(state, int(tx) + travel + 3, int(ty));
            EXPECT_EQ(state.statusLine.find("(Shift)"), std::string::npos);
            endGizmoDrag(state);
        }
    }
    // Three tools times four travels make 12 drags. The two updates inside a drag must not add
    // entries of their own.
    EXPECT_EQ(state.undoStack.size(), 12u) << "one step per drag";
}

TEST_F(NavigationTest, ShiftDoesNotFlyTheCameraDuringAGizmoDrag) {
    // Shift is both the snap key and the fly-down key, so a running gizmo drag has to keep it from
    // moving the camera.
    state.keyDown[size_t(vk::Shift)] = true;
    state.gizmoDragging = true;
    const Vec3 start = state.camera.position;
    updateCameraKeys(state, 0.5f);
    EXPECT_EQ(distance(state.camera.position, start), 0.0f);
    state.gizmoDragging = false;
    state.cameraFlySpeed = 2.0f;
    updateCameraKeys(state, 0.5f);
    // Half a second at 2 units per second is 1 unit, and down means a smaller y.
    EXPECT_NEAR(start.y - state.camera.position.y, 1.0f, 1e-5f) << "down at the fly speed";
}

}  // namespace

namespace {

class PanelScrollTest : public EditorFixture {};

// 60 rows in a panel of about 17: the wheel scrolls by whole rows within the
// list, a press lands on the row drawn there, and a selection made elsewhere
// brings its row into view.
TEST_F(PanelScrollTest, TheHierarchyScrollsWithinItsRowsAndFollowsTheSelection) {
    for (int i = 0; i < 60; ++i) add("O" + std::to_string(i));
    state.selectedObject = 0;
    drawFrame();
    const int maxScroll = hierarchyMaxScroll(state, 60);
    EXPECT_EQ(maxScroll % kHierarchyRowStep, 0);
    const struct {
        int notches;
        int expectedScroll;
    } steps[] = {{-1, 2 * kHierarchyRowStep}, {-2, 6 * kHierarchyRowStep}, {3, 0}, {-100, maxScroll}, {1, maxScroll - 2 * kHierarchyRowStep}};
    // The steps build on each other, two rows to a notch: 0 goes to 2, then to 6, and three
    // notches up return to 0. A hundred notches stop at maxScroll, and one notch up from there
    // leaves it two rows short.
    for (const auto& s : steps) {
        editorWheel(state, 100, 300, s.notches);
        drawFrame();
        EXPECT_EQ(state.hierarchyScroll, s.expectedScroll) << s.notches;
        // Every drawn row lies inside the panel, and the first one is the
        // row the offset names.
        ASSERT_FALSE(state.hierarchyRows.empty());
        // The objects have no parents, so row order equals object order and the offset in rows is
        // the index of the first drawn object.
        EXPECT_EQ(state.hierarchyRows.front().objectIndex, s.expectedScroll / kHierarchyRowStep);
        for (const HierarchyRow& row : state.hierarchyRows) {
            EXPECT_GE(row.textTop - 4, kHierarchyFirstRowTop - 4);
            EXPECT_LT(row.textTop - 4, bottomPanelTop(state, 720));
        }
        // Hit testing must use the same offset as drawing, or a press would select a different
        // object from the one under the pointer.
        EXPECT_EQ(hierarchyRowAt(state, kHierarchyFirstRowTop + 5), s.expectedScroll / kHierarchyRowStep);
    }
    // Selected elsewhere (Tab, the Scene view): the row comes into view.
    for (int target : {59, 0, 30}) {
        // The targets force scrolling both ways: down to the last row, up to the first, then down
        // again to the middle.
        state.selectedObject = target;
        drawFrame();
        const HierarchyRow* row = nullptr;
        for (const HierarchyRow& r : state.hierarchyRows)
            if (r.objectIndex == target) row = &r;
        ASSERT_NE(row, nullptr) << target;
        EXPECT_LE(row->textTop + 22, bottomPanelTop(state, 720)) << "the whole band";
    }
    // Fewer rows than the panel holds: nothing to scroll.
    state.objects.resize(5);
    state.selectedObject = 0;
    drawFrame();
    EXPECT_EQ(state.hierarchyScroll, 0);
    editorWheel(state, 100, 300, -4);
    drawFrame();
    EXPECT_EQ(state.hierarchyScroll, 0);
}

TEST_F(PanelScrollTest, AScrolledInspectorRecordsOnlyWhatItDraws) {
    add("Cube");
    SceneObject& o = state.objects[0];
    o.meshIndex = -1;
    // Many components and two scripts make the body taller than the panel; without that there
    // would be nothing to scroll.
    o.hasColorScript = o.hasAnimation = o.hasCollision = o.hasGravitation = o.hasRigidbody = o.hasTexture = true;
    o.scripts = {"CollectOnTouch", "PlanePrefabSpawner"};
    // scriptCount has to match the size of scripts, so both are set together.
    o.scriptCount = 2;
    state.selectedObject = 0;
    drawFrame();
    const size_t unscrolled = state.inspectorClickRegions.size();
    const int x = 1100, y = 300;
    editorWheel(state, x, y, -2);
    drawFrame();
    EXPECT_EQ(state.inspectorScroll, 2 * kInspectorWheelPixels);
    EXPECT_LT(state.inspectorClickRegions.size(), unscrolled);
    // A region left above the body's top would take presses meant for the header drawn there.
    for (const ClickRegion& r : state.inspectorClickRegions)
        EXPECT_GE(r.rect.top, kInspectorBodyTop) << r.action;
    // To the end: the Add Component button ends inside the panel.
    editorWheel(state, x, y, -100);
    drawFrame();
    const ClickRegion* button = nullptr;
    for (const ClickRegion& r : state.inspectorClickRegions)
        if (r.action == 50) button = &r;
    // The button must be recorded once the body is scrolled to its end, or no component could be
    // added to a long object.
    ASSERT_NE(button, nullptr);
    EXPECT_LE(button->rect.bottom, bottomPanelTop(state, 720));
    // Another object starts at its top.
    add("Other");
    // The offset belongs to the object shown: kept for a shorter one, it could hide that object's
    // first rows.
    state.selectedObject = 1;
    drawFrame();
    EXPECT_EQ(state.inspectorScroll, 0);
}

}  // namespace
