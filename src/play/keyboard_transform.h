// The keyboard transform tool: while L/J, U/O or I/K are held in edit mode,
// the selected object moves, turns or scales continuously with the active
// TransformTool. One continuous hold is one undo step.
#pragma once

#include "core/editor_state.h"

// Runs once per frame after the camera keys. Keys come from keyDown (so a key
// pressed while Ctrl was down does not count); Ctrl itself is asked of the
// platform at this moment and speeds the change up 2.5 times.
void updateKeyboardTransform(EditorState& state, float dt);
