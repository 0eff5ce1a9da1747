// The keyboard commands of the Scene, Prefab and Blueprint editors.
//
// The routing decides which key-downs arrive here (first presses only in the
// Scene and Prefab editors; everything in the Blueprint editor) and keeps the
// held-key table itself. Ctrl and Shift are asked of the platform at the
// moment of the press.
#pragma once

#include "core/editor_state.h"

// Runs the command bound to the virtual key in the current mode; keys bound
// to nothing are ignored without a message.
void runShortcut(EditorState& state, int key);
