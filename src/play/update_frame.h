#pragma once

#include "core/editor_state.h"

// The per-frame update with the clamped frame time: camera keys, the keyboard
// transform tool, the clock and, in Play mode, one step of every object.
void updateFrame(EditorState& state, float dt);
