// The two fixed scenes: Basic (the editor objects and four samples, the
// scene shown at start-up) and Empty (the editor objects only).
#pragma once

#include "core/editor_state.h"

enum class SceneTemplate { Basic, Empty };

// Rebuilds the mesh library (loaded models are dropped), empties the texture
// list, replaces the objects with the template's and selects PlayerCube
// (Basic) or Game Camera (Empty). Undo, clipboard, camera, paths and the
// status line are the caller's.
void resetToTemplate(EditorState& state, SceneTemplate which);
