/*
 * Decodes image files into textures and keeps one entry per full path in state.textures. The index
 * loadTexture returns is a position in that list, so entries must not be reordered while indices
 * are held.
 */
#include "assets/textures.h"

#include "assets/asset_budget.h"
#include "core/paths.h"
#include "platform/platform.h"

bool decodeImageFile(const std::string& path, Texture& texture) {
    DecodedImage image;
    if (!platformDecodeImageFile(path, image) || image.width < 1 || image.height < 1) return false;
    texture.sourcePath = path;
    texture.width = image.width;
    texture.height = image.height;
    texture.pixels.resize(image.argb.size());
    for (size_t i = 0; i < image.argb.size(); ++i) {
        const uint32_t argb = image.argb[i];
        texture.pixels[i] = (argb >> 24) == 0 ? 0x00FFFFFFu : (argb & 0x00FFFFFFu);
    }
    return true;
}

int loadTexture(EditorState& state, const std::string& path) {
    const std::string full = fullPath(path);
    for (size_t i = 0; i < state.textures.size(); ++i) {
        if (fullPath(state.textures[i].sourcePath) == full) return static_cast<int>(i);
    }
    Texture texture;
    // The decoded size is what counts against the budget, 4 bytes per texel: 1024 x 1024 needs 4
    // MiB. The texture is still local here, so a refusal leaves the list unchanged.
    if (!decodeImageFile(full, texture) || !fitsAssetBudget(state, texture.pixels.size() * sizeof(uint32_t))) {
        setStatus(state, "Texture image se nepodarilo nacist.");
        return -1;
    }
    state.textures.push_back(std::move(texture));
    return static_cast<int>(state.textures.size()) - 1;
}
