// The game runtime: the same executable started beside a built project's
// project.vorn plays that project full-window as VornGame, in Play mode from
// the first frame, without a copy to go back to. The rules the runtime flag
// changes live with their owners (title, frame composition, scene view,
// input routing, shortcuts, undo).
#pragma once

#include "core/editor_state.h"

constexpr const char* kRuntimeStartedMessage = "VornGame runtime: projekt nacten z build slozky.";

// Start-up's question before the window exists: does a project.vorn lie in
// the executable's own folder, and does it load? Then the runtime is on and
// the answer is true. Any failure answers false and the editor starts as
// usual; the project paths may then already point into that folder.
bool tryStartGameRuntime(EditorState& state);
