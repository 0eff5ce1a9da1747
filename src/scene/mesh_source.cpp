/*
 * Turns an object's mesh index into the text that files store, and that text back into an index.
 * One table serves both directions; parseMeshSource adds model loading on top of
 * meshSourceWithoutLoading, which leaves the mesh library untouched.
 */
#include "scene/mesh_source.h"

#include "assets/obj_loader.h"
#include "core/paths.h"

namespace {

// Position in this table is the mesh index, so its order must match the built-in mesh constants.
constexpr std::string_view kBuiltinSources[kBuiltinMeshCount] = {
    "builtin:Cube",   "builtin:Pyramid", "builtin:Ground",   "builtin:Plane",
    "builtin:Sphere", "builtin:Capsule", "builtin:Cylinder",
};
constexpr std::string_view kFilePrefix = "file:";

}  // namespace

std::string_view builtinMeshSourceName(int index) { return kBuiltinSources[index]; }

std::string meshSourceName(const EditorState& state, const SceneObject& object) {
    const int index = object.meshIndex;
    if (index >= 0 && index < kBuiltinMeshCount) return std::string(kBuiltinSources[index]);
    // Indices below the built-in count never reach the size_t cast, so -1 can't wrap to a huge
    // index; it falls through to the cube.
    if (index >= kBuiltinMeshCount && size_t(index) < state.meshSources.size() &&
        !state.meshSources[size_t(index)].empty())
        return std::string(kFilePrefix) + relativePath(state.meshSources[size_t(index)], state.projectFolder);
    return std::string(kBuiltinSources[kMeshCube]);
}

int meshSourceWithoutLoading(std::string_view text, const std::string& projectFolder, bool& isModel,
                             std::string& modelPath) {
    // modelPath is written only on the "file:" route, so callers read it only when isModel is
    // true.
    isModel = false;
    for (int i = 0; i < kBuiltinMeshCount; ++i)
        if (text == kBuiltinSources[i]) return i;
    if (!text.starts_with(kFilePrefix)) return kMeshCube;
    const std::string stored(text.substr(kFilePrefix.size()));
    // A model outside the project was written as its full path; it is taken
    // as it stands rather than joined to the project folder.
    modelPath = !stored.empty() && stored[0] == '/' ? stored : resolveInFolder(projectFolder, stored);
    isModel = true;
    return -1;
}

int parseMeshSource(EditorState& state, std::string_view text) {
    bool isModel = false;
    std::string modelPath;
    const int index = meshSourceWithoutLoading(text, state.projectFolder, isModel, modelPath);
    return isModel ? loadModelMesh(state, modelEntryForPath(modelPath)) : index;
}
