// The mesh library: the seven built-in shapes at fixed indices, then the
// models loaded while the program runs (three lists of EditorState kept in
// step: meshes, meshNames, meshSources).
#pragma once

#include <string>

#include "core/editor_state.h"

// The library becomes the seven built-in shapes with their names and empty
// sources; loaded models are dropped.
void buildMeshLibrary(EditorState& state);
// The name at that index, or "Unknown" outside the names.
std::string meshNameOf(const EditorState& state, int index);
// The vertex colour of the generated shapes: low points redder, high points
// bluer (h from -1.1 to 1.1), rippling once around the y axis with u.
PackedColor gradientColor(float height, float around);

// The built-in shapes themselves, in their exact vertex and face order.
Mesh buildCubeMesh();
Mesh buildPyramidMesh();
Mesh buildGroundMesh();
Mesh buildPlaneMesh();
Mesh buildSphereMesh();
Mesh buildCapsuleMesh();
Mesh buildCylinderMesh();
