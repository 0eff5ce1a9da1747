#include "play/game_runtime.h"

#include "core/paths.h"
#include "platform/platform.h"
#include "play/behaviours.h"
#include "play/play_mode.h"
#include "project/files_model.h"
#include "project/project.h"
#include "project/project_layout.h"

bool tryStartGameRuntime(EditorState& state) {
    const std::string folder = platformExecutableDir();
    if (folder.empty()) return false;
    if (!pathExists(joinPath(folder, kProjectFileName))) return false;

    state.projectFolder = folder;
    state.filesRoot = joinPath(folder, "Files");
    state.filesFolder = state.filesRoot;
    refreshFiles(state);
    if (!loadProjectFile(state, folder)) return false;

    // Play mode without a snapshot: there is no editing to go back to, so
    // P only freezes the game.
    state.playMode = true;
    state.gameRuntime = true;
    state.score = 0;
    resetRuntimeState(state);
    updateScoreText(state);
    setStatus(state, kRuntimeStartedMessage);
    return true;
}
