#pragma once
// Mesa's llvmpipe, the software OpenGL most Linux machines without a GPU
// fall back to, drawing what the scene view's meshes-only frame draws: the
// same triangles under the same matrices, depth-tested, culled, flat
// shaded, cleared and read back every frame. The yardstick the renderer is
// held against.
#include <string>

#include "bench_results.h"
#include "core/editor_state.h"

struct LlvmpipeTiming {
    Timing timing{};
    long covered = 0;  // pixels drawn over the clear colour in its frame
    std::string error;  // why it could not run, or empty
};

// One thread of llvmpipe (its rasteriser threads off); the first call fixes
// that for the process.
LlvmpipeTiming timeLlvmpipeMeshes(const EditorState& state);
