#include "project/build_project.h"

#include <vector>

#include "assets/icons.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "platform/platform.h"
#include "project/project.h"
#include "project/project_layout.h"
#include "scene/scene_file.h"

namespace {

// What the re-rooting for the build changes, kept so that the editor ends on
// its own project whatever the build managed.
struct EditorRoots {
    std::string projectFolder;
    std::string filesRoot;
    std::string filesFolder;
    std::string currentScenePath;
    std::vector<FileEntry> fileEntries;
    std::vector<std::string> meshSources;
    std::vector<Texture> textures;
    std::vector<SceneObject> objects;
    int selectedObject = -1;
};

EditorRoots keepRoots(const EditorState& state) {
    return {state.projectFolder, state.filesRoot,   state.filesFolder, state.currentScenePath, state.fileEntries,
            state.meshSources,   state.textures,    state.objects,     state.selectedObject};
}

void putBackRoots(EditorState& state, EditorRoots&& kept) {
    state.projectFolder = std::move(kept.projectFolder);
    state.filesRoot = std::move(kept.filesRoot);
    state.filesFolder = std::move(kept.filesFolder);
    state.currentScenePath = std::move(kept.currentScenePath);
    state.fileEntries = std::move(kept.fileEntries);
    state.meshSources = std::move(kept.meshSources);
    state.textures = std::move(kept.textures);
    state.objects = std::move(kept.objects);
    state.selectedObject = kept.selectedObject;
}

// The player and, beside it, the icons its window shows. Only the player
// counts: a build without icons still plays (the window has no icon then).
bool copyPlayer(const std::string& buildFolder) {
    const std::string player = platformPlayerExecutablePath();
    if (player.empty()) return false;
    const std::string assets = joinPath(buildFolder, "assets");
    if (ensureFolderWithin(buildFolder, assets)) {
        for (int id = 0; id < kIconCount; ++id) {
            const std::string icon = iconFilePath(id);
            if (!icon.empty()) copyFileWithin(kAnyFolder, icon, buildFolder, joinPath(assets, iconFileName(id)));
        }
    }
    return copyFileWithin(kAnyFolder, player, buildFolder, joinPath(buildFolder, kPlayerFileName));
}

}  // namespace

std::string buildFolderName(const std::string& projectFolder) {
    // A name of spaces alone sanitizes to nothing and so gives "_Build".
    return sanitizeFileName(projectBaseName(projectFolder)) + "_Build";
}

void buildProject(EditorState& state) {
    if (state.editorMode == kModePrefab && !state.gameRuntime) return;
    if (state.playMode && !state.gameRuntime) {
        setStatus(state, kBuildPlayModeRefusal);
        return;
    }
    buildProjectInto(state, chooseFolder(kBuildFolderTitle));
}

void buildProjectInto(EditorState& state, const std::string& picked) {
    if (picked.empty()) {
        setStatus(state, kBuildCancelledMessage);
        return;
    }
    // The copy takes the scene as it is now.
    if (!state.currentScenePath.empty()) writeSceneFile(state, state.currentScenePath, state.projectFolder);

    const std::string buildFolder = uniqueChildPath(picked, buildFolderName(state.projectFolder));
    // uniqueChildPath's last answer (name_New) may be taken: an earlier build
    // or someone's folder, which a build must not write over.
    if (pathExists(buildFolder) || !ensureFolderWithin(picked, buildFolder)) {
        setStatus(state, kBuildFailedMessage);
        return;
    }
    const std::string buildFilesRoot = joinPath(buildFolder, "Files");

    EditorRoots kept = keepRoots(state);
    copyFilesTree(state, buildFolder, buildFilesRoot);
    rebaseProjectPaths(state, kept.filesRoot, buildFolder, buildFilesRoot);
    const bool projectWritten = writeProjectFile(state, buildFolder);
    const bool playerCopied = copyPlayer(buildFolder);
    putBackRoots(state, std::move(kept));

    if (!projectWritten) {
        setStatus(state, kBuildFailedMessage);
    } else if (!playerCopied) {
        setStatus(state, kBuildPlayerNotCopiedMessage);
    } else {
        setStatus(state, kBuildDoneMessage + buildFolder);
    }
}
