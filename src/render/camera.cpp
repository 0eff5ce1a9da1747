/*
 * Chooses the viewpoint for drawing and flies the editor camera from held keys. Both work on
 * state.camera: the flight changes it in place, and drawing gets a copy unless a camera object
 * takes over. That object is looked up anew on each call.
 */
#include "render/camera.h"

#include <algorithm>

#include "platform/platform.h"
#include "render/math3d.h"

EditorCamera renderCamera(const EditorState& state) {
    if (state.playMode || state.gameRuntime) {
        for (size_t i = 0; i < state.objects.size(); ++i) {
            const SceneObject& object = state.objects[i];
            if (!object.isCamera) continue;
            EditorCamera camera;
            camera.position = worldPosition(state.objects, int(i));
            camera.yaw = object.rotation.y;
            camera.pitch = object.rotation.x;
            return camera;
        }
    }
    return state.camera;
}

void updateCameraKeys(EditorState& state, float dt) {
    if (!state.gameRuntime && (state.projectHubShown || state.editorMode == kModeBlueprint)) return;
    const auto held = [&state](int key) { return state.keyDown[size_t(key)]; };
    EditorCamera& camera = state.camera;
    const float turn = 1.75f * dt;
    if (held(vk::Left)) camera.yaw -= turn;
    if (held(vk::Right)) camera.yaw += turn;
    if (held(vk::Up)) camera.pitch += turn;
    if (held(vk::Down)) camera.pitch -= turn;
    // The limit stays short of straight up (about 1.57), where forward would have no flat part
    // left to normalise.
    camera.pitch = std::clamp(camera.pitch, -1.1f, 1.1f);

    const Vec3 f = forwardVector(camera.yaw, camera.pitch);
    const Vec3 flatForward = normalize({f.x, 0.0f, f.z});
    // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0).
    const Vec3 flatRight = normalize({flatForward.z, 0.0f, -flatForward.x});
    Vec3 move;
    if (held(vk::letter('W'))) move = move + flatForward;
    if (held(vk::letter('S'))) move = move - flatForward;
    if (held(vk::letter('D'))) move = move + flatRight;
    if (held(vk::letter('A'))) move = move - flatRight;
    if (held(vk::Space)) move = move + Vec3{0.0f, 1.0f, 0.0f};
    // During a gizmo drag Shift snaps the drag; it does not fly the camera.
    if (held(vk::Shift) && !state.gizmoDragging) move = move - Vec3{0.0f, 1.0f, 0.0f};
    // W and D together sum to a length of about 1.41, brought back to 1, so diagonal flight is no
    // faster.
    camera.position = camera.position + normalize(move) * state.cameraFlySpeed * dt;
}
