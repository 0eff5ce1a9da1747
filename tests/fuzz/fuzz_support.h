// What the harnesses share: one state with the built-in library and a project
// folder that does not exist (so relative paths in the input name nothing),
// a private temporary file for the readers that take a path, and the checks
// every parsed object must pass whatever the input was.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "core/editor_state.h"
#include "scene/mesh_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline EditorState& freshState() {
    static EditorState state;
    state = EditorState{};
    state.projectFolder = "/nonexistent-vizo-fuzz-project";
    buildMeshLibrary(state);
    return state;
}

// A file of this process's own, rewritten for every input.
inline const std::string& scratchFile(const char* extension) {
    static const std::string path = [&] {
        std::random_device seed;
        return (std::filesystem::temp_directory_path() /
                ("vizo_fuzz_" + std::to_string(seed()) + "_" + std::to_string(seed()) + extension))
            .string();
    }();
    std::error_code error;
    std::filesystem::remove(path, error);
    return path;
}

inline void writeScratch(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The reader's promises about every object it yields.
inline void checkObject(const EditorState& state, const SceneObject& o) {
    if (o.scriptCount != int(o.scripts.size())) fail("scriptCount");
    if (o.isText && (o.meshIndex != -1 || o.hasShape)) fail("text object with a shape");
    if (o.hasRigidbody && !o.hasCollision) fail("rigidbody without collision");
    if (!(o.mass >= 0.1f)) fail("mass");
    if (!(o.drag >= 0.0f && o.drag <= 5.0f)) fail("drag");
    if (!(o.matte >= 0.0f && o.matte <= 1.0f) || !(o.gloss >= 0.0f && o.gloss <= 1.0f)) fail("material");
    if (!(o.textSize >= 4.0f && o.textSize <= 180.0f)) fail("text size");
    if (!(o.backgroundBrightness >= 0.0f && o.backgroundBrightness <= 1.0f)) fail("brightness");
    if ((o.color >> 24) != 0 || (o.backgroundColor >> 24) != 0) fail("colour top byte");
    if (o.meshIndex < -1 || o.meshIndex >= int(state.meshes.size())) fail("mesh index");
    if (o.hasTexture && (o.textureIndex < 0 || o.textureIndex >= int(state.textures.size())) && !o.texturePath.empty())
        fail("texture index");
}

}  // namespace fuzz
