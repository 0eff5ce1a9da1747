// One complete picture of the window per call: the Project Hub, or the
// scene view with the editor chrome over it (the scene view alone over the
// whole window in the game runtime), then presented.
#pragma once

#include "core/editor_state.h"

void renderFrame(EditorState& state);
