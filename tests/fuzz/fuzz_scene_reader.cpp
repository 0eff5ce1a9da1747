// A whole scene file through readSceneFile, then saved and read again.
#include "core/project_io.h"
#include "fuzz_support.h"
#include "scene/scene_file.h"

// The bytes may be anything, even none, yet the read must succeed and leave at least one object
// and a valid selection.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EditorState& state = fuzz::freshState();
    const std::string& path = fuzz::scratchFile(".scene");
    fuzz::writeScratch(path, data, size);
    if (!readSceneFile(state, path)) fuzz::fail("readable file refused");
    if (state.objects.empty()) fuzz::fail("no objects and no template");
    if (state.selectedObject < 0 || state.selectedObject >= int(state.objects.size())) fuzz::fail("selection");
    for (const SceneObject& o : state.objects) fuzz::checkObject(state, o);

    // Counted after the first read, since only the parsed scene has to survive saving. The second
    // read must yield the same number of objects.
    const size_t count = state.objects.size();
    if (!writeSceneFile(state, path, kAnyFolder)) fuzz::fail("save");
    if (!readSceneFile(state, path) || state.objects.size() != count) fuzz::fail("saved scene reads differently");
    return 0;
}
