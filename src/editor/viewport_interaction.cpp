/*
 * Turns mouse positions in the Scene view into changes of the shared EditorState: the selection,
 * the selected object's transform and the camera. Picking and gizmo hit testing both go through
 * projectToViewport, so they compare window pixels with projected world points. A gizmo drag and a
 * mouse look each run as begin, update, end; begin stores the press and captures the mouse, and
 * the later calls do no work unless the matching held flag is set. During a drag, new values are
 * computed from those saved at the press, not from the previous move, so rounding does not build
 * up.
 */
#include "editor/viewport_interaction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "render/camera.h"
#include "render/math3d.h"
#include "render/scene_view.h"
#include "scene/undo.h"

namespace {

// Indexed from 0, while axis numbers in the state run from 1 with 0 for none, hence the i + 1 and
// axis - 1 conversions.
constexpr Vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Distance from p to the segment a-b; to a when the segment is a point.
float distanceToSegment(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
    // The pointer is projected onto the segment and the fraction s clamped to its ends. For a =
    // (0, 0), b = (10, 0), the point (5, 3) gives s = 0.5 and distance 3, while (14, 3) clamps to
    // s = 1 and gives hypot(4, 3) = 5.
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float lengthSquared = ex * ex + ey * ey;
    float cx = a.x, cy = a.y;
    if (lengthSquared > 0.0001f) {
        const float s = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSquared, 0.0f, 1.0f);
        cx = a.x + s * ex;
        cy = a.y + s * ey;
    }
    return std::hypot(p.x - cx, p.y - cy);
}

// The grabbed axis and its projected ends, for beginGizmoDrag.
struct AxisHit {
    // 0 means nothing was grabbed, and origin and tip are then meaningless.
    int axis = 0;
    ScreenPoint origin;
    ScreenPoint tip;
};

AxisHit findGizmoAxis(const EditorState& state, int x, int y) {
    AxisHit best;
    if (state.playMode || state.gameRuntime) return best;  // no gizmo is shown then
    if (!state.viewportRect.contains(x, y)) return best;
    // The arrows as the scene view draws them: which exist, and the truncated
    // tip pixels the heads are centred on.
    const GizmoGeometry drawn = gizmoGeometry(state);
    if (!drawn.visible) return best;
    ScreenPoint o;
    // Without a projected origin no arrow can be tested, so the whole search ends; a tip that
    // fails to project below drops only its own axis.
    if (!projectToViewport(state, drawn.origin, o.x, o.y)) return best;
    const ScreenPoint pointer{float(x), float(y)};
    // A first candidate at exactly this distance is still accepted, because the test below skips
    // the comparison with bestDistance while best.axis is 0.
    float bestDistance = kGizmoGrabDistance;
    for (int i = 0; i < 3; ++i) {
        if (!drawn.axisVisible[i]) continue;
        ScreenPoint t;
        if (!projectToViewport(state, drawn.origin + kAxes[i] * kGizmoArrowLength, t.x, t.y)) continue;
        // The arrow head is a 17 x 17 square around the truncated tip pixel.
        const int tipX = drawn.endX[i], tipY = drawn.endY[i];
        // Covers tipX - 8 to tipX + 8 inclusive. A pointer on a head counts as distance 0, so the
        // head beats another arrow's shaft passing a few pixels away.
        const bool onHead = x >= tipX - 8 && x < tipX + 9 && y >= tipY - 8 && y < tipY + 9;
        const float distance = onHead ? 0.0f : distanceToSegment(pointer, o, t);
        // Strictly smaller wins, so the earlier axis keeps a tie.
        if (distance <= kGizmoGrabDistance && (best.axis == 0 || distance < bestDistance)) {
            best = AxisHit{i + 1, o, t};
            bestDistance = distance;
        }
    }
    return best;
}

// The component of v along the grabbed world axis (1 X, 2 Y, 3 Z).
float& axisComponent(Vec3& v, int axis) { return axis == 1 ? v.x : axis == 2 ? v.y : v.z; }

// Rounds to the nearest multiple, halves away from zero: 0.3 with step 0.25 is 1.2 steps, so 0.25.
// The step must not be zero.
float snapTo(float value, float step) { return std::round(value / step) * step; }

// A drag with Shift held: the dragged axis lands on multiples of its tool's
// step, in world values (position along the world axis, rotation in degrees,
// scale), and the status names the value reached.
void snappedGizmoDrag(EditorState& state, SceneObject& object, float travel) {
    static const char kAxisNames[] = "XYZ";
    // Keeps the index into kAxisNames within X, Y and Z.
    const int axis = std::clamp(state.gizmoAxis, 1, 3);
    const char name = kAxisNames[axis - 1];
    char text[128];
    switch (state.transformTool) {
        case kToolRotate: {
            Vec3 rotation = state.gizmoStartRotation;
            float& angle = axisComponent(rotation, axis);
            // Start angle plus travel is snapped, not the travel alone. From 0, a travel of 1.25
            // gives 2.0 rad, which is 7.64 steps, rounded to 8, shown as 120 degrees.
            angle = snapTo(angle + 1.6f * travel, kSnapRotateRadians);
            object.rotation = rotation;
            std::snprintf(text, sizeof text, "Rotate gizmo (Shift): %c = %.0f stupnu.", name,
                          double(angle / kSnapRotateRadians * 15.0f));
            break;
        }
        case kToolScale: {
            Vec3 scale = state.gizmoStartScale;
            float& value = axisComponent(scale, axis);
            // The floor of one step keeps the dragged axis positive: start 1.0 with travel -1.2
            // would be -0.2 and becomes 0.1.
            value = std::max(snapTo(value + travel, kSnapScaleStep), kSnapScaleStep);
            object.scale = Vec3{std::max(scale.x, 0.1f), std::max(scale.y, 0.1f), std::max(scale.z, 0.1f)};
            std::snprintf(text, sizeof text, "Scale gizmo (Shift): %c = %.2f.", name, double(value));
            break;
        }
        default: {
            Vec3 world = state.gizmoWorldOrigin;
            float& value = axisComponent(world, axis);
            // The object lands on the world grid even if it began off it: 1.1 plus travel 0.3 is
            // 1.4, or 5.6 steps, so 1.5. The result is then converted to the parent's space, which
            // position is stored in.
            value = snapTo(value + travel, kSnapMoveStep);
            object.position = worldToLocal(state.objects, world, object.parentIndex);
            std::snprintf(text, sizeof text, "Move gizmo (Shift): %c = %.2f.", name, double(value));
            break;
        }
    }
    setStatus(state, text);
}

}  // namespace

// screenX and screenY are written only on success, so a caller must not read them after false.
bool projectToViewport(const EditorState& state, Vec3 world, float& screenX, float& screenY) {
    const Mat4 viewProj = viewProjection(renderCamera(state), state.viewportRect);
    ScreenVertex out;
    if (!projectToScreen(transformClip(viewProj, world), state.viewportRect, out)) return false;
    screenX = out.x;
    screenY = out.y;
    return true;
}

int pickObjectAt(EditorState& state, int x, int y) {
    if (!state.viewportRect.contains(x, y) || state.objects.empty()) return -1;
    int best = -1;
    // Distances stay squared to spare the root. Offsets (30, 29) give 1741 and hit, (30, 30) give
    // 1800 and miss; the strict comparison also leaves out exactly 42 pixels.
    float bestDistance = kPickRadiusSquared;
    const std::vector<Mat4> world = worldMatrices(state.objects);
    for (int i = 0; i < int(state.objects.size()); ++i) {
        const SceneObject& object = state.objects[size_t(i)];
        if (!objectHasVisual(object)) continue;
        if (state.playMode && !object.active) continue;
        float px = 0.0f, py = 0.0f;
        const Mat4& m = world[size_t(i)];
        // Elements 3, 7 and 11 are the translation of the world matrix, so a child is picked where
        // it appears, not at its local position.
        if (!projectToViewport(state, Vec3{m.m[3], m.m[7], m.m[11]}, px, py)) continue;
        const float dx = px - float(x), dy = py - float(y);
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0) {
        state.selectedObject = best;
        state.hierarchyShownSelection = -1;  // its row comes into view even when it was selected already
        setStatus(state, "Objekt vybran kliknutim ve Scene viewportu.");
    }
    return best;
}

int gizmoAxisAt(const EditorState& state, int x, int y) { return findGizmoAxis(state, x, y).axis; }

bool beginGizmoDrag(EditorState& state, int x, int y) {
    const AxisHit hit = findGizmoAxis(state, x, y);
    if (hit.axis == 0) return false;
    // Comes after the hit test, so a press that misses leaves no undo step, and before any
    // transform changes, so undo returns to the state at the press.
    pushUndo(state, "Gizmo transform");
    const SceneObject& object = state.objects[size_t(state.selectedObject)];
    state.gizmoDragging = true;
    state.gizmoStartMouseX = x;
    state.gizmoStartMouseY = y;
    state.gizmoAxis = hit.axis;
    // All three start values are kept, so a tool switched mid-drag starts
    // from the object's value at the press rather than from a stale one.
    state.gizmoStartPosition = object.position;
    state.gizmoStartRotation = object.rotation;
    state.gizmoStartScale = object.scale;
    state.gizmoWorldOrigin = worldPosition(state.objects, state.selectedObject);
    state.gizmoWorldAxis = kAxes[hit.axis - 1];
    // The arrow's on-screen vector is frozen here. Moving the object during the drag therefore
    // does not alter how many pixels make one world unit.
    state.gizmoScreenAxisX = hit.tip.x - hit.origin.x;
    state.gizmoScreenAxisY = hit.tip.y - hit.origin.y;
    state.createMenuOpen = false;
    platformCaptureMouse(true);
    switch (state.transformTool) {
        case kToolRotate: setStatus(state, "Tahni levym tlacitkem po ose gizma pro rotaci objektu."); break;
        case kToolScale: setStatus(state, "Tahni levym tlacitkem po ose gizma pro zmenu velikosti."); break;
        default: setStatus(state, "Tahni levym tlacitkem po ose gizma pro posun objektu."); break;
    }
    return true;
}

// Restores no transform: the object stays where the last move left it. The flag check makes
// repeated calls harmless and releases the mouse only for a drag that is under way.
void cancelGizmoDrag(EditorState& state) {
    if (!state.gizmoDragging) return;
    state.gizmoDragging = false;
    state.gizmoAxis = 0;
    platformCaptureMouse(false);
}

void updateGizmoDrag(EditorState& state, int x, int y) {
    if (!state.gizmoDragging) return;
    SceneObject* object = selectedObjectPtr(state);
    if (!object) {
        cancelGizmoDrag(state);
        return;
    }
    const float sx = state.gizmoScreenAxisX, sy = state.gizmoScreenAxisY;
    const float lengthSquared = sx * sx + sy * sy;
    // An arrow pointing almost straight at the camera has no usable screen direction; the object
    // is left alone and the division below avoids a near-zero divisor.
    if (lengthSquared <= 0.0001f) return;
    // Travel along the arrow's on-screen direction, scaled so that moving by
    // the arrow's on-screen length is one arrow length in the world.
    const float t = (float(x - state.gizmoStartMouseX) * sx + float(y - state.gizmoStartMouseY) * sy) /
                    lengthSquared * kGizmoArrowLength;
    // For an arrow 100 pixels to the right, a pointer moved 40 right and 30 down gives t = 4000 /
    // 10000 * 1.25 = 0.5; the sideways part adds nothing, and moving backwards makes t negative.
    const Vec3 axis = state.gizmoWorldAxis;
    // Read again on every move, so Shift can be pressed or let go mid-drag; both ways of dragging
    // start from the values saved at the press.
    if (platformShiftHeld()) {
        snappedGizmoDrag(state, *object, t);
        return;
    }
    switch (state.transformTool) {
        case kToolRotate:
            // Dragging by one full arrow length gives t = 1.25 and so turns the object by 2
            // radians.
            object->rotation = state.gizmoStartRotation + axis * (1.6f * t);
            setStatus(state, "Rotate gizmo: otacim vybrany objekt mysi.");
            break;
        case kToolScale: {
            const Vec3 scale = state.gizmoStartScale + axis * t;
            // The floor applies to all three components, so an untouched axis that began below 0.1
            // is raised as well.
            object->scale = Vec3{std::max(scale.x, 0.1f), std::max(scale.y, 0.1f), std::max(scale.z, 0.1f)};
            setStatus(state, "Scale gizmo: menim velikost vybraneho objektu mysi.");
            break;
        }
        default: {
            const Vec3 world = state.gizmoWorldOrigin + axis * t;
            object->position = worldToLocal(state.objects, world, object->parentIndex);
            setStatus(state, "Move gizmo: posouvam vybrany objekt mysi.");
            break;
        }
    }
    noteSceneChange(state);  // the drag goes on changing after its undo step
}

void endGizmoDrag(EditorState& state) {
    if (!state.gizmoDragging) return;
    // Clears the flag and axis and releases the mouse; transformTool is not touched by it, so the
    // closing message can still be chosen afterwards.
    cancelGizmoDrag(state);
    switch (state.transformTool) {
        case kToolScale: setStatus(state, "Scale gizmo dokoncil zmenu velikosti objektu."); break;
        case kToolRotate: setStatus(state, "Rotate gizmo dokoncil rotaci objektu."); break;
        default: setStatus(state, "Move gizmo dokoncil posun objektu."); break;
    }
}

void beginMouseLook(EditorState& state, int x, int y) {
    state.mouseLookHeld = true;
    state.mouseLookMoved = false;
    // mouseX and mouseY follow the pointer to give per-move differences, while the start pair
    // stays fixed for telling a click from a look.
    state.mouseX = x;
    state.mouseY = y;
    state.mouseLookStartX = x;
    state.mouseLookStartY = y;
    platformCaptureMouse(true);
}

void updateMouseLook(EditorState& state, int x, int y) {
    if (!state.mouseLookHeld) return;
    const int dx = x - state.mouseX;
    const int dy = y - state.mouseY;
    state.mouseX = x;
    state.mouseY = y;
    // Measured from the press, not along the path: 3 right and 2 down is 5 and still a click, 3
    // and 3 is a look. Once set, mouseLookMoved stays set, even if the pointer returns.
    if (std::abs(x - state.mouseLookStartX) + std::abs(y - state.mouseLookStartY) > kMouseLookClickSlop)
        state.mouseLookMoved = true;
    state.camera.yaw += 0.0065f * float(dx);
    // Window y grows downwards, so moving the mouse down lowers the pitch. Yaw has no such limit.
    state.camera.pitch = std::clamp(state.camera.pitch - 0.0065f * float(dy), -1.1f, 1.1f);
}

bool endMouseLook(EditorState& state) {
    if (!state.mouseLookHeld) return true;
    // The look ends and the mouse is released before the click test, so a right click frees the
    // capture too.
    state.mouseLookHeld = false;
    platformCaptureMouse(false);
    if (!state.mouseLookMoved) return false;
    setStatus(state, "Mouse look vypnuty.");
    return true;
}

void focusCameraOn(EditorState& state, int object) {
    if (!isValidObjectIndex(state, object)) return;
    state.selectedObject = object;
    const Vec3 target = worldPosition(state.objects, object);
    const Vec3 forward = forwardVector(state.camera.yaw, state.camera.pitch);
    // The height comes from the target alone; forward's y is ignored and x and z are not rescaled.
    // With target (2, 0, 5) and forward (0, 0, 1) the camera goes to (2, 1.4, 1).
    state.camera.position = Vec3{target.x - 4.0f * forward.x, target.y + 1.4f, target.z - 4.0f * forward.z};
    setStatus(state, "Kamera priblizena na vybrany objekt.");
}
