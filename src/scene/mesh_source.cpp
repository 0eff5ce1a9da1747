#include "scene/mesh_source.h"

#include "assets/obj_loader.h"
#include "core/paths.h"

namespace {

constexpr const char* kBuiltinSources[kBuiltinMeshCount] = {
    "builtin:Cube",   "builtin:Pyramid", "builtin:Ground",   "builtin:Plane",
    "builtin:Sphere", "builtin:Capsule", "builtin:Cylinder",
};
constexpr const char* kFilePrefix = "file:";

}  // namespace

std::string meshSourceName(const EditorState& state, const SceneObject& object) {
    const int index = object.meshIndex;
    if (index >= 0 && index < kBuiltinMeshCount) return kBuiltinSources[index];
    if (index >= kBuiltinMeshCount && size_t(index) < state.meshSources.size() &&
        !state.meshSources[size_t(index)].empty())
        return kFilePrefix + relativePath(state.meshSources[size_t(index)], state.projectFolder);
    return kBuiltinSources[kMeshCube];
}

int parseMeshSource(EditorState& state, const std::string& text) {
    for (int i = 0; i < kBuiltinMeshCount; ++i)
        if (text == kBuiltinSources[i]) return i;
    if (text.rfind(kFilePrefix, 0) == 0) {
        const std::string stored = text.substr(5);
        // A model outside the project was written as its full path; it is
        // taken as it stands rather than joined to the project folder.
        const std::string path =
            !stored.empty() && stored[0] == '/' ? stored : resolveInFolder(state.projectFolder, stored);
        return loadModelMesh(state, modelEntryForPath(path));
    }
    return kMeshCube;
}
