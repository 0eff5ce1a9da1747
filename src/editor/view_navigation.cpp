/*
 * Moves the editor camera by wheel and middle button, scaling both to focusDepth, so steps are
 * large far from the focus point and fine close to it. The wheel goes through dollyStep, or
 * changes the fly speed while mouse look is held. A pan runs from beginMiddlePan through
 * updateMiddlePan to endMiddlePan, sharing middlePanHeld and the last pointer position in
 * EditorState.
 */
#include "editor/view_navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/viewport_interaction.h"
#include "platform/platform.h"
#include "render/math3d.h"

namespace {

// The tangent of half the projection's vertical field of view (35 degrees).
const float kHalfFieldTangent = std::tan(0.6108653f);

Vec3 focusPoint(const EditorState& state) {
    if (isValidObjectIndex(state, state.selectedObject)) return worldPosition(state.objects, state.selectedObject);
    return Vec3{0.0f, 0.0f, 0.0f};
}

void showFlySpeed(EditorState& state) {
    char text[96];
    std::snprintf(text, sizeof text, "Rychlost kamery: %.2f jednotek/s.", double(state.cameraFlySpeed));
    setStatus(state, text);
}

}  // namespace

// Measured along the view direction, not as a straight distance: a point 10 units ahead and 3 to
// the side has depth 10.
float focusDepth(const EditorState& state) {
    const Vec3 f = forwardVector(state.camera.yaw, state.camera.pitch);
    return dot(focusPoint(state) - state.camera.position, f);
}

// With the constants as set, m is 2.5. From depth 10 a forward notch moves 2, to 8; backward from
// 8 gives 0.2 * 8 / 0.8 = 2, back to 10. The backward branches meet at depth 2, where both give
// 0.5. Near or behind the focus point the step stays 0.5, so the camera can pass through it.
float dollyStep(float depth, bool forward) {
    const float k = kDollyFraction;
    const float m = kDollyMinimumStep / k;  // the depth from which the fraction exceeds the minimum
    if (forward) return k * std::max(depth, m);
    // Backward by s lands at depth + s, from where a forward notch is
    // k * max(depth + s, m); solving s for that gives the two branches.
    if (depth >= m * (1.0f - k)) return k * depth / (1.0f - k);
    return kDollyMinimumStep;
}

void sceneViewWheel(EditorState& state, int notches) {
    if (notches == 0) return;
    if (state.mouseLookHeld) {
        const int steps = std::clamp(notches, -20, 20);
        // Each notch multiplies the speed: two notches up turn 10 into 22.5. At a limit the excess
        // is lost, so 60 goes to 80, and one notch back gives about 53.
        state.cameraFlySpeed = std::clamp(state.cameraFlySpeed * std::pow(kFlySpeedFactor, float(steps)),
                                          kFlySpeedMinimum, kFlySpeedMaximum);
        showFlySpeed(state);
        return;
    }
    const Vec3 f = forwardVector(state.camera.yaw, state.camera.pitch);
    const bool forward = notches > 0;
    const int count = std::min(std::abs(notches), 20);
    for (int i = 0; i < count; ++i) {
        // The depth is measured again for each notch because the last step changed it: from 10,
        // two forward notches reach 8 and then 6.4.
        const float step = dollyStep(focusDepth(state), forward);
        state.camera.position = state.camera.position + f * (forward ? step : -step);
    }
    setStatus(state, forward ? "Kamera priblizena koleckem mysi." : "Kamera oddalena koleckem mysi.");
}

bool beginMiddlePan(EditorState& state, int x, int y) {
    if (state.gameRuntime || state.middlePanHeld || state.mouseLookHeld || state.gizmoDragging) return false;
    if (!state.viewportRect.contains(x, y)) return false;
    state.middlePanHeld = true;
    state.panLastX = x;
    state.panLastY = y;
    // Paired with the release in endMiddlePan, which is skipped unless middlePanHeld is set.
    platformCaptureMouse(true);
    setStatus(state, "Tahni prostrednim tlacitkem pro posun kamery.");
    return true;
}

void updateMiddlePan(EditorState& state, int x, int y) {
    if (!state.middlePanHeld) return;
    const int dx = x - state.panLastX;
    const int dy = y - state.panLastY;
    state.panLastX = x;
    state.panLastY = y;
    const Vec3 f = forwardVector(state.camera.yaw, state.camera.pitch);
    const Vec3 r = normalize({f.z, 0.0f, -f.x});
    const Vec3 u = cross(f, r);
    // World units per pixel at the focus depth, so the point there stays
    // under the pointer.
    const float depth = std::max(focusDepth(state), 1.0f);
    // At depth 10 in a view 700 pixels high, one pixel is about 0.02 units. The camera moves
    // against the pointer sideways, but up when it moves down, since screen y grows downward.
    const float perPixel = 2.0f * depth * kHalfFieldTangent / float(std::max(state.viewportRect.height(), 1));
    state.camera.position = state.camera.position - r * (float(dx) * perPixel) + u * (float(dy) * perPixel);
}

void endMiddlePan(EditorState& state) {
    // Without this test, a release that ends no pan would drop a mouse capture held for something
    // else and overwrite the status text.
    if (!state.middlePanHeld) return;
    state.middlePanHeld = false;
    platformCaptureMouse(false);
    setStatus(state, "Kamera posunuta.");
}

void frameSelection(EditorState& state) {
    if (!isValidObjectIndex(state, state.selectedObject)) {
        setStatus(state, "F: neni vybrany zadny objekt.");
        return;
    }
    focusCameraOn(state, state.selectedObject);
}
