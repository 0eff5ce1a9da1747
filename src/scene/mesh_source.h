// The text by which files refer to an object's mesh: "builtin:" and a shape
// name for the seven built-in shapes, "file:" and a path relative to the
// project folder for a loaded model. Mesh indices of models are valid only
// until the library is rebuilt, so files never store them.
#pragma once

#include <string>
#include <string_view>

#include "core/editor_state.h"

// "builtin:<name>" for meshes 0..6; "file:<source relative to projectFolder>"
// for a loaded model with a source; "builtin:Cube" for anything else (no
// mesh, out of range, empty source).
std::string meshSourceName(const EditorState& state, const SceneObject& object);
// "builtin:<name>" of a built-in mesh, 0 .. kBuiltinMeshCount - 1.
std::string_view builtinMeshSourceName(int index);
// A built-in name (exact, case-sensitive) gives its index; "file:<path>"
// loads the model (path joined to projectFolder unless absolute) and gives its
// index, or -1 with the loader's message; anything else gives 0 (Cube).
int parseMeshSource(EditorState& state, std::string_view text);
// The same without loading anything: a built-in name gives its index and
// anything else but "file:" 0; "file:<path>" gives -1 with isModel set and
// the model's full path in modelPath, for parseMeshSource or a later load.
int meshSourceWithoutLoading(std::string_view text, const std::string& projectFolder, bool& isModel,
                             std::string& modelPath);
