// The camera the scene view is drawn from, and the keyboard flight of the
// editor camera.
#pragma once

#include "core/editor_state.h"

// In Play mode (and so in the game runtime) the first object with isCamera,
// active or not, looks from its world position with yaw = rotation.y and
// pitch = rotation.x (its parents' rotations are not applied). Otherwise, or
// without such an object, the editor camera.
EditorCamera renderCamera(const EditorState& state);

// Arrow keys turn at 1.75 rad/s (pitch held within +-1.1), W/S/A/D move on the
// flat forward and right directions, Space and Shift up and down (Shift not
// while a gizmo drag runs: there it snaps), at cameraFlySpeed (4.4 unless the
// wheel changed it) units/s along the normalised sum. Does nothing while the Project Hub or the
// Blueprint editor is showing (the game runtime always flies).
void updateCameraKeys(EditorState& state, float dt);
