/*
 * Drives the Scene viewport's mouse handling through real input calls and checks the editor state
 * they leave behind: selection, object transforms, camera, status line, undo stack and mouse
 * capture. Objects are placed in the world and projected to pixels, and those pixels are fed back
 * as clicks and drags, so expectations follow the camera instead of fixed coordinates. Picking
 * needs one call, while a gizmo drag or mouse look runs as begin, move, end and holds the mouse
 * capture in between. Distances carry tolerances because the input calls take whole pixels while
 * the projection yields fractions.
 */
#include <cmath>

#include "editor/editor_input.h"
#include "editor/viewport_interaction.h"
#include "editor_fixture.h"
#include "render/math3d.h"

namespace {

// Turns world positions into the pixels that the tests click on. Both helpers read the current
// camera and object state, so a point has to be computed again after either of them changes.
class ViewportTest : public EditorFixture {
protected:
    struct Point {
        float x, y;
    };
    Point screenOf(Vec3 world) {
        Point p{0, 0};
        // The check is not fatal: a point that cannot be projected marks the test as failed, but
        // the caller still gets a Point and carries on.
        EXPECT_TRUE(projectToViewport(state, world, p.x, p.y));
        return p;
    }
    // The projected tip of the selected object's arrow along `axis` (0 X, 1 Y, 2 Z).
    Point tipOf(int object, int axis) {
        Vec3 tip = worldPosition(state.objects, object);
        (&tip.x)[axis] += kGizmoArrowLength;
        return screenOf(tip);
    }
};

TEST_F(ViewportTest, PickTakesTheNearestWithin42Pixels) {
    add("Left", {-1, 0, 0});
    add("Right", {1, 0, 0});
    state.selectedObject = -1;
    const Point left = screenOf({-1, 0, 0});
    const Point right = screenOf({1, 0, 0});
    // A click a third of the way from Left to Right picks Left.
    const int cx = int(left.x + (right.x - left.x) / 3), cy = int(left.y);
    EXPECT_EQ(pickObjectAt(state, cx, cy), 0);
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_EQ(state.statusLine, "Objekt vybran kliknutim ve Scene viewportu.");
    EXPECT_EQ(pickObjectAt(state, int(right.x + (left.x - right.x) / 3), cy), 1);

    // Around the edge of the radius, whatever the sub-pixel offsets are.
    for (int k : {40, 41, 42, 43, 44}) {
        const int x = int(right.x) + k, y = int(right.y);
        // 1764 is 42 squared, and the comparison is strict. With right.x ending in .6 and k = 42
        // the horizontal distance is 41.4, about 1714 squared, which is a hit; with no fraction it
        // is exactly 1764, which is a miss. At k = 40 the result is a hit and at 44 a miss
        // whatever the fractions are.
        const float d2 = (right.x - float(x)) * (right.x - float(x)) + (right.y - float(y)) * (right.y - float(y));
        state.selectedObject = -1;
        EXPECT_EQ(pickObjectAt(state, x, y), d2 < 1764.0f ? 1 : -1) << k;
    }
    EXPECT_EQ(state.selectedObject, -1) << "a miss keeps the selection";
}

TEST_F(ViewportTest, PickSkipsWhatCannotBeSeen) {
    const int noVisual = add("Empty", {0, 0, 0});
    state.objects[size_t(noVisual)].meshIndex = -1;
    add("Behind", {0, 4, -20});  // behind the camera at z -10
    state.selectedObject = -1;
    const Point centre = screenOf({0, 0, 0});
    EXPECT_EQ(pickObjectAt(state, int(centre.x), int(centre.y)), -1);

    // Kind flags give a visual without a mesh; ties go to the lower index.
    state.objects[size_t(noVisual)].isLight = true;
    add("Twin", {0, 0, 0});
    EXPECT_EQ(pickObjectAt(state, int(centre.x), int(centre.y)), 0);

    // Inactive objects are skipped in Play mode only.
    state.objects[0].active = false;
    state.playMode = true;
    // Object 0 is now inactive and object 1 is behind the camera, so the tie at the centre falls
    // to Twin at index 2.
    EXPECT_EQ(pickObjectAt(state, int(centre.x), int(centre.y)), 2);

    // Outside the Scene view nothing is picked even at the right distance.
    state.playMode = false;
    EXPECT_EQ(pickObjectAt(state, 100, int(centre.y)), -1);
}

TEST_F(ViewportTest, GizmoMoveAlongXLeavesOneUndoStep) {
    add("Cube", {0, 0, 0});
    state.selectedObject = 0;
    const Point origin = screenOf({0, 0, 0});
    const Point tip = tipOf(0, 0);
    ASSERT_TRUE(beginGizmoDrag(state, int(tip.x), int(tip.y)));
    // gizmoAxis counts from 1 because 0 means that no axis is held, while tipOf counts from 0. The
    // X arrow is therefore tipOf(0, 0) here and axis 1 in the state.
    EXPECT_EQ(state.gizmoAxis, 1);
    EXPECT_EQ(state.statusLine, "Tahni levym tlacitkem po ose gizma pro posun objektu.");
    EXPECT_TRUE(headlessMouseCaptured());
    // The undo entry is pushed at the press, before anything moves, so it can hold the transform
    // from before the drag. The moves and the release must add no more, which the size check at
    // the end confirms.
    ASSERT_EQ(state.undoLabels, (std::vector<std::string>{"Gizmo transform"}));

    // Dragging by the arrow's on-screen length moves one arrow length.
    const int dx = int(std::lround(tip.x - origin.x)), dy = int(std::lround(tip.y - origin.y));
    editorMouseMove(state, int(tip.x) + dx, int(tip.y) + dy);
    EXPECT_NEAR(state.objects[0].position.x, 1.25f, 0.05f);
    EXPECT_NEAR(state.objects[0].position.y, 0.0f, 1e-5f);
    EXPECT_EQ(state.statusLine, "Move gizmo: posouvam vybrany objekt mysi.");
    // Perpendicular travel on screen changes nothing.
    editorMouseMove(state, int(tip.x) - dy, int(tip.y) + dx);
    EXPECT_NEAR(state.objects[0].position.x, 0.0f, 0.05f);
    endGizmoDrag(state);
    EXPECT_EQ(state.statusLine, "Move gizmo dokoncil posun objektu.");
    EXPECT_FALSE(state.gizmoDragging);
    EXPECT_EQ(state.gizmoAxis, 0);
    EXPECT_FALSE(headlessMouseCaptured());
    EXPECT_EQ(state.undoStack.size(), 1u);
}

TEST_F(ViewportTest, GizmoToolsAndTheirMessages) {
    struct ToolCase {
        int tool;
        const char* begin;
        const char* during;
        const char* end;
    };
    const ToolCase cases[] = {
        {kToolMove, "Tahni levym tlacitkem po ose gizma pro posun objektu.", "Move gizmo: posouvam vybrany objekt mysi.",
         "Move gizmo dokoncil posun objektu."},
        {kToolRotate, "Tahni levym tlacitkem po ose gizma pro rotaci objektu.",
         "Rotate gizmo: otacim vybrany objekt mysi.", "Rotate gizmo dokoncil rotaci objektu."},
        {kToolScale, "Tahni levym tlacitkem po ose gizma pro zmenu velikosti.",
         "Scale gizmo: menim velikost vybraneho objektu mysi.", "Scale gizmo dokoncil zmenu velikosti objektu."},
    };
    add("Cube");
    state.selectedObject = 0;
    for (const ToolCase& c : cases) {
        // A fresh object for each tool keeps the previous drag's result out of the next one: the
        // expected values assume position and rotation 0 and scale 1 at the press.
        state.objects[0] = SceneObject{};
        state.transformTool = c.tool;
        const Point origin = screenOf({0, 0, 0});
        const Point tip = tipOf(0, 1);  // the Y arrow
        ASSERT_TRUE(beginGizmoDrag(state, int(tip.x), int(tip.y)));
        EXPECT_EQ(state.gizmoAxis, 2);
        EXPECT_EQ(state.statusLine, c.begin);
        // Twice the arrow's length backwards: t = -2.5.
        editorMouseMove(state, int(tip.x) - 2 * int(std::lround(tip.x - origin.x)),
                        int(tip.y) - 2 * int(std::lround(tip.y - origin.y)));
        EXPECT_EQ(state.statusLine, c.during);
        const SceneObject& o = state.objects[0];
        if (c.tool == kToolMove) {
            EXPECT_NEAR(o.position.y, -2.5f, 0.1f);
        } else if (c.tool == kToolRotate) {
            // A drag of -2.5 units gives -4.0 radians, so each unit along the arrow turns the
            // object by 1.6. The tolerance covers the rounding to whole pixels.
            EXPECT_NEAR(o.rotation.y, -4.0f, 0.15f);
        } else {
            // Exact equality works because the result is clamped to the floor value, so pixel
            // rounding has no influence on it. The other axes must keep their scale of 1.
            EXPECT_EQ(o.scale.y, 0.1f) << "the scale floor, not a negative scale";
            EXPECT_EQ(o.scale.x, 1.0f);
        }
        endGizmoDrag(state);
        EXPECT_EQ(state.statusLine, c.end);
    }
}

TEST_F(ViewportTest, GizmoHitRules) {
    add("Cube", {0, 0, 0});
    state.selectedObject = 0;
    const Point origin = screenOf({0, 0, 0});
    const Point tipX = tipOf(0, 0);
    // The head square reaches 8 pixels left/up and 8 right/down of the tip pixel.
    EXPECT_EQ(gizmoAxisAt(state, int(tipX.x) + 8, int(tipX.y) + 8), 1);
    // Far from every arrow: nothing, and the press is not taken.
    EXPECT_EQ(gizmoAxisAt(state, int(origin.x) - 60, int(origin.y) + 60), 0);
    EXPECT_FALSE(beginGizmoDrag(state, int(origin.x) - 60, int(origin.y) + 60));
    // A press that misses the arrows must leave no undo entry, or each plain click would add an
    // empty step.
    EXPECT_TRUE(state.undoStack.empty());
    // The middle of the Y arrow's segment.
    const Point tipY = tipOf(0, 1);
    EXPECT_EQ(gizmoAxisAt(state, int((origin.x + tipY.x) / 2), int((origin.y + tipY.y) / 2)), 2);

    // No visual, no selection, Play mode (where no gizmo is drawn): nothing.
    state.objects[0].meshIndex = -1;
    EXPECT_EQ(gizmoAxisAt(state, int(tipX.x), int(tipX.y)), 0);
    // Each condition is restored before the next is tried, so that every zero has a single cause.
    state.objects[0].meshIndex = 0;
    state.playMode = true;
    EXPECT_EQ(gizmoAxisAt(state, int(tipX.x), int(tipX.y)), 0);
    state.playMode = false;
    state.selectedObject = -1;
    EXPECT_EQ(gizmoAxisAt(state, int(tipX.x), int(tipX.y)), 0);

    // Behind the camera nothing of the gizmo can be grabbed anywhere.
    state.selectedObject = 0;
    state.objects[0].position = Vec3{0, 4, -12};
    const Rect& v = state.viewportRect;
    // A step of 7 pixels cannot jump over an arrow head, whose square is 8 + 1 + 8 = 17 pixels
    // wide.
    for (int y = v.top; y < v.bottom; y += 7)
        for (int x = v.left; x < v.right; x += 7) ASSERT_EQ(gizmoAxisAt(state, x, y), 0) << x << "," << y;
}

TEST_F(ViewportTest, GizmoMovesChildAlongWorldAxisUnderRotatedParent) {
    const int parent = add("Parent", {10, 0, 0});
    state.objects[size_t(parent)].rotation = Vec3{0, 1.5707964f, 0};
    add("Child", {0, 0, 0}, parent);
    // The child sits at the parent's position, world x = 10, so the camera moves there too and
    // looks at it as the default camera looks at the origin.
    state.camera.position = Vec3{10, 4, -10};
    state.selectedObject = 1;
    const Point origin = screenOf({10, 0, 0});
    const Point tip = tipOf(1, 0);
    ASSERT_TRUE(beginGizmoDrag(state, int(tip.x), int(tip.y)));
    editorMouseMove(state, int(tip.x) + int(std::lround(tip.x - origin.x)), int(tip.y) + int(std::lround(tip.y - origin.y)));
    const Vec3 world = worldPosition(state.objects, 1);
    EXPECT_NEAR(world.x, 11.25f, 0.05f);
    EXPECT_NEAR(world.z, 0.0f, 0.01f);
    // Rotated by a quarter turn, world +x is the parent's local +z... or -z.
    EXPECT_NEAR(std::fabs(state.objects[1].position.z), 1.25f, 0.05f);
    EXPECT_NEAR(state.objects[1].position.x, 0.0f, 0.01f);
}

TEST_F(ViewportTest, GizmoDragEndsWhenItsObjectGoesAway) {
    add("Cube");
    state.selectedObject = 0;
    const Point tip = tipOf(0, 0);
    ASSERT_TRUE(beginGizmoDrag(state, int(tip.x), int(tip.y)));
    // The selection still says 0 while the list is empty, so the update has to check the index
    // before it reads the object. It then drops the drag and the capture without writing a status
    // line.
    state.objects.clear();
    state.statusLine = "before";
    updateGizmoDrag(state, int(tip.x) + 30, int(tip.y));
    EXPECT_FALSE(state.gizmoDragging);
    EXPECT_FALSE(headlessMouseCaptured());
    EXPECT_EQ(state.statusLine, "before");
}

TEST_F(ViewportTest, MouseLookTurnsFromTheFirstPixelAndCountsAsLookPastFive) {
    const float yaw0 = state.camera.yaw, pitch0 = state.camera.pitch;
    beginMouseLook(state, 500, 300);
    EXPECT_TRUE(headlessMouseCaptured());
    editorMouseMove(state, 503, 302);  // Manhattan 5
    // Each pixel turns the camera by 0.0065 radians: 3 to the right add 0.0195 to yaw, and 2
    // downwards take 0.013 from pitch. The turn applies even though the movement still counts as a
    // click.
    EXPECT_FLOAT_EQ(state.camera.yaw, yaw0 + 0.0065f * 3);
    EXPECT_FLOAT_EQ(state.camera.pitch, pitch0 - 0.0065f * 2);
    EXPECT_FALSE(state.mouseLookMoved);
    EXPECT_FALSE(endMouseLook(state)) << "5 pixels is still a right click";
    EXPECT_FALSE(headlessMouseCaptured());

    beginMouseLook(state, 500, 300);
    editorMouseMove(state, 500, 306);
    EXPECT_TRUE(state.mouseLookMoved);
    editorMouseMove(state, 500, 300);  // back again: still a look
    EXPECT_TRUE(endMouseLook(state));
    EXPECT_EQ(state.statusLine, "Mouse look vypnuty.");

    beginMouseLook(state, 500, 300);
    // 5300 pixels upwards would add about 34 radians, so the pitch stops at its upper limit of
    // 1.1.
    editorMouseMove(state, 500, -5000);
    EXPECT_FLOAT_EQ(state.camera.pitch, 1.1f);
    endMouseLook(state);
    EXPECT_TRUE(endMouseLook(state)) << "a release with no look held needs nothing";
}

TEST_F(ViewportTest, FocusPutsTheCameraBehindAndAbove) {
    add("Far", {5, 1, 7});
    state.selectedObject = -1;
    state.camera.yaw = 0.0f;
    state.camera.pitch = -0.24f;
    focusCameraOn(state, 0);
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_NEAR(state.camera.position.x, 5.0f, 1e-4f);
    // The camera ends 1.4 above the object and 4 · cos(0.24), about 3.89, behind it, which gives z
    // = 3.11 here. Yaw is set to 0 so that "behind" is purely -z and x stays at 5.
    EXPECT_NEAR(state.camera.position.y, 2.4f, 1e-4f);
    EXPECT_NEAR(state.camera.position.z, 7.0f - 4.0f * std::cos(0.24f), 1e-4f);
    EXPECT_FLOAT_EQ(state.camera.pitch, -0.24f);
    EXPECT_EQ(state.statusLine, "Kamera priblizena na vybrany objekt.");
}

TEST_F(ViewportTest, DoubleClickOnRowFocusesOnlyInsideThePanel) {
    add("A", {3, 0, 0});
    add("B", {0, 0, 8});
    drawFrame();
    const Vec3 before = state.camera.position;
    // Both double clicks use the same height, 125, so only x decides: 600 is in the Scene view and
    // 80 in the panel.
    editorDoubleClick(state, 600, 92 + 28 + 5);  // Scene view, at the height of row B
    EXPECT_EQ(state.camera.position, before);
    editorDoubleClick(state, 80, 92 + 28 + 5);
    EXPECT_EQ(state.selectedObject, 1);
    EXPECT_NEAR(state.camera.position.z, 8.0f - 4.0f * std::cos(0.24f), 1e-4f);
}

TEST_F(ViewportTest, PressDispatchPrefersGizmoOverPicking) {
    add("Cube", {0, 0, 0});
    // This object projects onto the very pixel of Cube's X arrow tip, so picking there would
    // select index 1. The selection staying at 0 shows that the gizmo was asked first.
    add("AtTip", {1.25f, 0, 0});
    state.selectedObject = 0;
    drawFrame();
    const Point tip = tipOf(0, 0);
    editorLeftPress(state, int(tip.x), int(tip.y));
    EXPECT_TRUE(state.gizmoDragging);
    EXPECT_EQ(state.selectedObject, 0);
    endGizmoDrag(state);
    // Away from the gizmo the press picks.
    state.selectedObject = 1;
    const Point origin = screenOf({0, 0, 0});
    // 15 pixels left and 15 down is about 21 pixels from Cube's centre, inside the pick radius of
    // 42, and clear of the arrows, which now start at AtTip.
    editorLeftPress(state, int(origin.x) - 15, int(origin.y) + 15);
    EXPECT_FALSE(state.gizmoDragging);
    EXPECT_EQ(state.selectedObject, 0);
}

}  // namespace
