// The Inspector: the selected object's header and Tag line, a foldable
// block for each component it has, its scripts and the Add Component button
// with what the search finds.
//
// Drawing records every clickable rectangle in state.inspectorClickRegions
// (cleared at the start of each draw, in drawing order); a press is tested
// against what the last draw recorded, so what is drawn and what is hit are
// one set of rectangles. Every edit pushes its undo step first; folding,
// opening an entry and opening the search push none.
#pragma once

#include <string_view>

#include "core/editor_state.h"

// Action ids of the regions.
namespace inspector_action {
constexpr int kTransformToggle = 1;
constexpr int kShapeToggle = 3, kShapeRemove = 4;
constexpr int kColorToggle = 5, kColorRemove = 6;
constexpr int kAnimationToggle = 7, kAnimationRemove = 8;
constexpr int kScriptRemove = 9;
constexpr int kColorWheel = 15;
constexpr int kAnimationType = 16, kAnimationSpeed = 17;
constexpr int kMatteSlider = 18, kGlossSlider = 19;
constexpr int kPositionX = 20;  // 20..28: Position, Rotation, Scale x X, Y, Z
constexpr int kScaleZ = 28;
constexpr int kCollisionToggle = 29, kCollisionRemove = 30;
constexpr int kGravitationToggle = 31, kGravitationRemove = 32;
constexpr int kGravityStrength = 35;
constexpr int kShapeMesh = 36;
constexpr int kTextureToggle = 37, kTextureRemove = 38, kTextureMode = 39;
constexpr int kRigidbodyToggle = 42, kRigidbodyRemove = 43, kMass = 44, kDrag = 45;
constexpr int kAddComponent = 50;
constexpr int kCameraToggle = 51, kBackgroundWheel = 52, kBrightnessSlider = 53, kDarknessSlider = 54;
constexpr int kTextToggle = 55, kTextValue = 56, kTextSize = 57;
}  // namespace inspector_action

constexpr int kInspectorBodyTop = 162;
constexpr int kInspectorWheelPixels = 56;  // scrolled per wheel notch

// A slider answers presses a little beyond both ends of its track, so that
// the ends themselves (0.00 and 1.00) can be set: the track's last pixel
// alone would give 155/156. A press's value is taken along the track.
constexpr int kSliderGrabMargin = 12;
// The press area of a slider whose track starts at trackLeft on row s.
Rect sliderRegion(int trackLeft, int s);
// The value a press at x gives on a slider of that press area, in [0, 1].
float sliderValueAt(const Rect& region, int x);

// Draws what lies under the Inspector's title and records its press areas
// anew; an empty panel (and no areas) while nothing is selected.
void drawInspector(EditorState& state);

// A left press at (x, y), offered after the menus, panel edges and bottom
// tabs and before the Files view and the gizmo. True for any press on the
// panel, even one that changes nothing, so nothing behind the panel gets it;
// false elsewhere, and always in a built game, which shows no panels.
bool inspectorClick(EditorState& state, int x, int y);

// Enter while searching: the first match goes onto the selected object and
// the search starts afresh next time; with nothing to add the search just
// closes and remembers what was typed.
void inspectorSearchEnter(EditorState& state);
// Esc while searching: closes the search, remembering what was typed.
void inspectorSearchClose(EditorState& state);

// The name field of the header: a double click there renames the object.
Rect inspectorNameFieldRect(int inspectorLeft);

// Drawing pieces the component blocks share.
// A component's title band with its fold arrow and checked mark.
void drawSectionHeader(FrameBuffer& fb, Rect rect, std::string_view title, bool expanded);
// A label and its value in a sunken box, the boxes of all rows aligned.
void drawValueRow(FrameBuffer& fb, int x, int y, std::string_view label, std::string_view value);
// A label and a track filled up to the value, with a knob and the number;
// values outside 0..1 show at the nearer end.
void drawSliderRow(FrameBuffer& fb, int x, int y, std::string_view label, float value);
