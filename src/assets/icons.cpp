/*
 * Finds the icon image files, decodes them into state.icons and picks one of them for a Files
 * panel entry. Both loaders look files up through findAsset, and the window icon is decoded
 * straight into the caller's image without touching state.icons. iconForKind only reads what
 * loadIcons left, so before loading it has nothing to return but null.
 */
#include "assets/icons.h"

#include <array>

#include "core/file_entry.h"
#include "core/paths.h"

namespace {

constexpr std::array<const char*, kIconCount> kIconFileNames = {
    "camera.png", "entity.png", "light.png", "files.png", "c-plus-plus.png", "scene.png", "obj.png", "ve.png",
};

// Per FileKind, the icons tried in order; kIconCount ends a shorter row.
constexpr int kNone = kIconCount;
// Indexed by the FileKind value itself, so the rows must stay in the order of that enum. With only
// ve.png loaded, a Prefab skips kIconModel and gets kIconApplication.
constexpr std::array<std::array<int, 3>, 8> kKindIcons = {{
    /* Folder    */ {kIconFiles, kNone, kNone},
    /* Script    */ {kIconCode, kIconFiles, kNone},
    /* Model     */ {kIconModel, kIconCode, kIconFiles},
    /* Scene     */ {kIconScene, kIconFiles, kIconCode},
    /* Blueprint */ {kIconApplication, kIconScene, kIconCode},
    /* Prefab    */ {kIconModel, kIconApplication, kIconCode},
    /* Image     */ {kIconApplication, kIconCode, kIconFiles},
    /* Other     */ {kIconCode, kIconFiles, kNone},
}};

// The first folder's assets/<name> that exists; empty when none has it.
std::string findAsset(const std::vector<std::string>& folders, const char* name) {
    for (const std::string& folder : folders) {
        const std::string candidate = joinPath(joinPath(folder, "assets"), name);
        // The search ends at the first file that exists, even if it then fails to decode; later
        // folders are not tried for it.
        if (pathExists(candidate) && !isDirectory(candidate)) return candidate;
    }
    return {};
}

bool readIcon(const std::string& path, Icon& icon) {
    DecodedImage image;
    if (path.empty() || !platformDecodeImageFile(path, image)) return false;
    icon.width = image.width;
    icon.height = image.height;
    icon.argb = std::move(image.argb);
    return true;
}

}  // namespace

const char* iconFileName(int id) { return id >= 0 && id < kIconCount ? kIconFileNames[id] : ""; }

std::string iconFilePath(int id) {
    if (id < 0 || id >= kIconCount) return {};
    return findAsset(platformAssetSearchDirs(), kIconFileNames[id]);
}

void loadIconsFrom(EditorState& state, const std::vector<std::string>& folders) {
    for (int id = 0; id < kIconCount; ++id) {
        // A fresh Icon per pass: when reading fails, the empty one still replaces the slot, so
        // loading again never keeps an outdated picture.
        Icon icon;
        readIcon(findAsset(folders, kIconFileNames[id]), icon);
        state.icons[id] = std::move(icon);
    }
}

void loadIcons(EditorState& state) { loadIconsFrom(state, platformAssetSearchDirs()); }

const Icon* iconForKind(const EditorState& state, int kind) {
    const auto& row = kKindIcons[kind >= kFileFolder && kind <= kFileOther ? kind : kFileOther];
    for (int id : row) {
        if (id != kNone && state.icons[id].loaded()) return &state.icons[id];
    }
    return nullptr;
}

bool loadWindowIconFrom(const std::vector<std::string>& folders, DecodedImage& out) {
    const std::string path = findAsset(folders, kIconFileNames[kIconApplication]);
    return !path.empty() && platformDecodeImageFile(path, out);
}

bool loadWindowIcon(DecodedImage& out) { return loadWindowIconFrom(platformAssetSearchDirs(), out); }
