// The editor camera's mouse and key habits beyond mouse look: the wheel
// dollies along the view direction (or, during mouse look, steps the fly
// speed of the camera keys), the middle button pans in the view plane, and F
// frames the selection.
#pragma once

#include "core/editor_state.h"

constexpr float kDollyFraction = 0.2f;   // of the depth to the focus point per notch
constexpr float kDollyMinimumStep = 0.5f;
constexpr float kFlySpeedFactor = 1.5f;  // per notch during mouse look
constexpr float kFlySpeedMinimum = 0.5f;
constexpr float kFlySpeedMaximum = 80.0f;

// The depth of the focus point (the selected object's world origin, else the
// world origin) along the camera's view direction; may be negative.
float focusDepth(const EditorState& state);

// The distance one notch moves the camera: forward (notch toward the scene)
// kDollyFraction of the focus depth, at least kDollyMinimumStep; backward the
// step a forward notch from the new place would take, so that turning the
// wheel back and forth retraces the same positions.
float dollyStep(float depth, bool forward);

// Wheel notches over the Scene view: dolly outside mouse look, fly speed
// during it. Positive notches move forward / faster.
void sceneViewWheel(EditorState& state, int notches);

// Middle-button pan: the press starts it inside the Scene view (true when
// taken; never in the game runtime, during mouse look or a gizmo drag), moves slide the camera so the focus depth follows the pointer, the
// release ends it.
bool beginMiddlePan(EditorState& state, int x, int y);
void updateMiddlePan(EditorState& state, int x, int y);
void endMiddlePan(EditorState& state);

// F: frames the selected object as a double click on its Hierarchy row does.
void frameSelection(EditorState& state);
