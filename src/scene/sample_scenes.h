// Scenes for measuring and checking the renderer.
#pragma once

#include "core/editor_state.h"

// The ground, 100 spheres of scale 0.4 on a 10 x 10 grid 1.5 apart and 50
// cylinders of scale (0.3, 0.6, 0.3) between them, seen by the editor camera
// at (0, 4, -10), yaw 0, pitch -0.24. No camera or light object, so the
// default sun lights it. Rebuilds the mesh library.
void buildHeavyScene(EditorState& state);
