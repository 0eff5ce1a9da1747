/*
 * Adds up the bytes of loaded textures and meshes and checks additions against one process-wide
 * limit.
 */
#include "assets/asset_budget.h"

namespace {

size_t gAssetBudget = kDefaultAssetBudget;

}  // namespace

size_t loadedAssetBytes(const EditorState& state) {
    size_t total = 0;
    for (const Texture& texture : state.textures) total += texture.pixels.size() * sizeof(uint32_t);
    for (const Mesh& mesh : state.meshes)
        total += mesh.vertices.size() * sizeof(MeshVertex) + mesh.faces.size() * sizeof(MeshFace);
    return total;
}

bool fitsAssetBudget(const EditorState& state, size_t extraBytes) {
    const size_t loaded = loadedAssetBytes(state);
    // Subtracting avoids an overflowing sum; the first test stops the subtraction wrapping when
    // the budget was set below what is loaded.
    return loaded <= gAssetBudget && extraBytes <= gAssetBudget - loaded;
}

size_t assetBudget() { return gAssetBudget; }

void setAssetBudget(size_t bytes) { gAssetBudget = bytes; }
