// What the mouse does in the Scene view: picking objects, dragging the
// Move / Rotate / Scale gizmo, turning the camera with the right button, and
// bringing the camera to an object.
//
// The gizmo is three arrows along world X, Y and Z, kGizmoArrowLength units
// long from the selected object's world origin; the scene view draws the same
// arrows. Hit testing and drag arithmetic happen in window pixels through the
// scene-view camera and projection of the current viewportRect.
#pragma once

#include "core/editor_state.h"

constexpr float kGizmoArrowLength = 1.25f;
constexpr float kPickRadiusSquared = 1764.0f;  // within 42 pixels
constexpr float kGizmoGrabDistance = 10.0f;    // pixels from an arrow's segment
constexpr int kMouseLookClickSlop = 5;         // |dx| + |dy| still counting as a click
// Shift held during a gizmo drag snaps the dragged axis to these steps.
constexpr float kSnapMoveStep = 0.25f;
constexpr float kSnapRotateRadians = 0.2617994f;  // 15 degrees
constexpr float kSnapScaleStep = 0.1f;

// Projects a world point into the window through the scene-view camera; false
// behind the camera or outside the depth range.
bool projectToViewport(const EditorState& state, Vec3 world, float& screenX, float& screenY);

// The object whose projected origin lies nearest to (x, y) within 42 pixels
// (lower index on ties); objects without a visual, and in Play mode inactive
// ones, are skipped. A hit becomes the selection with its status message; a
// miss, or a point outside the Scene view, changes nothing and returns -1.
int pickObjectAt(EditorState& state, int x, int y);

// The gizmo axis (1 X, 2 Y, 3 Z) a press at (x, y) grabs, or 0. Pure: used by
// beginGizmoDrag and by anything that wants to highlight the axis under the
// pointer.
int gizmoAxisAt(const EditorState& state, int x, int y);
// A left press: grabs an axis of the selected object's gizmo. On success one
// undo step is pushed, the mouse is captured and the drag begins (true).
bool beginGizmoDrag(EditorState& state, int x, int y);
// A mouse move while dragging: moves, rotates or scales the selected object
// by the pointer's travel along the grabbed arrow's on-screen direction. With
// Shift held the dragged axis snaps (world position to kSnapMoveStep, rotation
// to 15 degrees, scale to kSnapScaleStep); without it the travel is free again.
void updateGizmoDrag(EditorState& state, int x, int y);
// The left release: ends the drag with the tool's closing message.
void endGizmoDrag(EditorState& state);
// Ends a drag silently (its object went away, or the scene was replaced).
void cancelGizmoDrag(EditorState& state);

// Right-button mouse look. beginMouseLook captures the mouse; every move turns
// the camera from the first pixel (0.0065 rad per pixel, pitch within +-1.1)
// and past 5 pixels from the start the press no longer counts as a click.
void beginMouseLook(EditorState& state, int x, int y);
void updateMouseLook(EditorState& state, int x, int y);
// The right release. True when nothing more is to be done with it (no look
// was held, or it was a look: "Mouse look vypnuty."); false when the release
// is a right click that the caller turns into a menu.
bool endMouseLook(EditorState& state);

// Selects the object and puts the camera 4 units behind it along the current
// view direction (flattened) and 1.4 above; the angles stay.
void focusCameraOn(EditorState& state, int object);
