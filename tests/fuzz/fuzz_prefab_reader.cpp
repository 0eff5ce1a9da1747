// A prefab file read and placed into a small scene, then its root deleted.
#include "fuzz_support.h"
#include "scene/object_commands.h"
#include "scene/prefab_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EditorState& state = fuzz::freshState();
    state.objects.resize(3);
    const std::string& path = fuzz::scratchFile(".prefab");
    fuzz::writeScratch(path, data, size);
    const int root = instantiatePrefab(state, path, "Fuzz.prefab", size % 2 ? -1 : 2);
    if (root < 0) {
        if (state.objects.size() != 3) fuzz::fail("failed placement changed the scene");
        return 0;
    }
    const int n = int(state.objects.size());
    for (int i = root; i < n; ++i) {
        const SceneObject& o = state.objects[size_t(i)];
        fuzz::checkObject(state, o);
        if (o.parentIndex != -1 && (o.parentIndex < 0 || o.parentIndex >= n)) fuzz::fail("placed parent");
        if (o.gravityVelocity != 0.0f || !(o.velocity == Vec3{0, 0, 0})) fuzz::fail("placed object moving");
    }
    // The subtree walk and the delete walk must end whatever links the file had.
    (void)collectSubtree(state, root);
    state.selectedObject = root;
    deleteSelectedObject(state);
    if (int(state.objects.size()) >= n) fuzz::fail("root survived its delete");
    for (const SceneObject& o : state.objects)
        if (o.parentIndex < -1 || o.parentIndex >= int(state.objects.size())) fuzz::fail("parent after delete");
    return 0;
}
