#include "project/project.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "platform/platform.h"
#include "project/files_model.h"
#include "project/project_layout.h"
#include "project/recent_projects.h"
#include "project/recovery.h"
#include "project/unsaved_changes.h"
#include "scene/object_line.h"
#include "scene/play_snapshot.h"
#include "scene/scene_file.h"
#include "scene/templates.h"
#include "scene/undo.h"

namespace fs = std::filesystem;

namespace {

// The reader of project.vorn takes lines of at most this many code points;
// a longer line arrives in pieces, each handled as a line of its own.
constexpr size_t kProjectLinePiece = 4095;

// Follows links and is false on error; it keeps a folder or a missing path from being handed to
// the scene reader.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

}  // namespace

void resetEditorForProjectChange(EditorState& state) {
    state.gameRuntime = false;
    state.playMode = false;
    clearPlaySnapshot(state);
    clearPrefabSetAside(state);
    state.editorMode = kModeScene;
    state.blueprintPath.clear();
    state.blueprintName.clear();
    state.blueprintNodes.clear();
    state.blueprintDirty = false;
    state.blueprintNodeDragging = false;
    state.blueprintPaletteOpen = false;
    state.draggedBlueprintNode = -1;
    state.projectHubShown = false;
    state.hubMenuOpen = false;
    state.hubMenuTarget = -1;
    clearHistory(state);
    endPressesAndDrags(state);
    state.componentSearchOpen = false;
    state.componentSearchText.clear();
}

// ---------------------------------------------------------------------------
// The project file

std::string projectFileBytes(const EditorState& state, const std::string& folder, LineWriters writers) {
    const std::string scene = "CURRENT_SCENE\t" + relativePath(state.currentScenePath, folder);
    return objectFileBytes(state, {"VIZORUROVO_PROJECT\t1", "FILES\tFiles", scene}, state.objects, writers);
}

bool writeProjectFile(EditorState& state, const std::string& folder) {
    ensureFolder(folder);
    // project.vorn itself may be a link: it is written only where it really
    // lies inside the project folder.
    return writeFileWithin(folder, joinPath(folder, kProjectFileName), projectFileBytes(state, folder));
}

// The scene project.vorn names: the first CURRENT_SCENE record, resolved in
// the folder, when it lies inside the project (neither ".." nor a link may
// lead a later save out of it). Empty when it names none.
std::string namedScenePath(const std::string& folder, std::string_view bytes) {
    // Every piece of an over-long line is a line of its own, so a later piece
    // may be the CURRENT_SCENE record.
    std::vector<std::string_view> fields;
    for (const std::string_view line : linePieceViews(bytes, kProjectLinePiece)) {
        splitFieldViews(line, '\t', fields);
        if (fields.size() < 2 || fields[0] != "CURRENT_SCENE") continue;
        const std::string scenePath = resolveInFolder(folder, std::string(fields[1]));
        if (!isWithinFolder(fullPath(scenePath), fullPath(folder)) || !liesWithin(scenePath, folder)) return {};
        return scenePath;
    }
    return {};
}

namespace {

// The project file's bytes when it can be read and really lies in the
// project: a project.vorn that is a link to a file elsewhere is not read, so
// nothing of that file finds its way into the project's next save.
bool readProjectFileBytes(const std::string& folder, std::string& bytes) {
    const std::string projectFile = joinPath(folder, kProjectFileName);
    return liesWithin(projectFile, folder) && readFileBytes(projectFile, bytes, kTextFileBudget);
}

}  // namespace

bool loadProjectFile(EditorState& state, const std::string& folder) {
    return readWithoutThrowing([&] {
        std::string bytes;
        if (!readProjectFileBytes(folder, bytes)) return false;
        const std::string scenePath = namedScenePath(folder, bytes);
        if (!scenePath.empty() && isRegularFile(scenePath) && readSceneFile(state, scenePath)) {
            state.currentScenePath = scenePath;
            return true;
        }
        state.currentScenePath = defaultScenePath(state);
        return readSceneBytes(state, bytes);
    });
}

std::string unreadableSceneOf(const std::string& folder) {
    // The scene the open would load and the next save would write: the one
    // project.vorn names, else Files/Scenes/Main.scene.
    std::string bytes;
    std::string scene = readProjectFileBytes(folder, bytes) ? namedScenePath(folder, bytes) : std::string();
    if (scene.empty() || !pathExists(scene)) scene = joinPath(joinPath(joinPath(folder, "Files"), "Scenes"), "Main.scene");
    // A scene outside the project is neither read nor written (the save
    // refuses it), so it endangers nothing.
    if (!pathExists(scene) || !liesWithin(scene, folder)) return {};
    return readFileBytes(scene, bytes, kTextFileBudget) ? std::string() : scene;
}

// ---------------------------------------------------------------------------
// Open

bool openProject(EditorState& state, const std::string& folder, bool withWindow) {
    if (folder.empty() || !isProjectFolder(folder)) {
        setStatus(state, kNotAProjectMessage);
        return false;
    }
    const std::string full = fullPath(folder);
    // A scene that is there but cannot be read must not be replaced by the
    // template or the project file's copy at the next save: the project is
    // not opened, and the editor stays as it was.
    const std::string unreadable = unreadableSceneOf(full);
    if (!unreadable.empty()) {
        setStatus(state, kUnreadableSceneMessage + unreadable);
        return false;
    }
    if (!settleUnsavedChanges(state)) return false;

    resetEditorForProjectChange(state);
    platformRemoveStaleSafeWriteTemps(full);
    state.projectFolder = full;
    state.filesRoot = joinPath(full, "Files");
    state.filesFolder = state.filesRoot;
    state.selectedFileEntry = -1;

    ensureProjectFolders(state);
    refreshFiles(state);

    if (loadProjectFile(state, full)) {
        setStatus(state, "Projekt otevren: " + full);
    } else {
        state.currentScenePath = defaultScenePath(state);
        // An existing Main.scene is the user's work: it is shown rather than
        // the template, so that the next save cannot replace it with the
        // template's objects. Only when there is none is the template written.
        if (!isRegularFile(state.currentScenePath) || !readSceneFile(state, state.currentScenePath)) {
            resetToTemplate(state, SceneTemplate::Basic);
            if (!pathExists(state.currentScenePath)) writeSceneFile(state, state.currentScenePath, full);
        }
        setStatus(state, "Projekt otevren, ale project.vorn nebyl nalezen. Vytvorena vychozi scena.");
    }

    rememberProject(state, full);
    saveRecentProjects(state);
    if (withWindow) platformSetWindowTitle(projectWindowTitle(full));
    // The scene is what the files hold; a copy left by an earlier run is
    // offered before anything may replace it.
    settleChangeCount(state);
    offerRecovery(state);
    return true;
}

void openPickedFolder(EditorState& state, const std::string& picked, bool withWindow) {
    if (picked.empty()) {
        setStatus(state, "Otevreni projektu zruseno.");
        return;
    }
    // Picking a project's Files folder also works, since the root found here may be the parent of
    // the picked folder.
    const std::string root = findProjectRoot(picked);
    if (root.empty()) {
        setStatus(state, kNotAProjectMessage);
        return;
    }
    openProject(state, root, withWindow);
}

void openProjectWithDialog(EditorState& state, bool withWindow) {
    openPickedFolder(state, chooseFolder("Vyber slozku VizoRurovo projektu"), withWindow);
}

// ---------------------------------------------------------------------------
// Save and save as

void saveProject(EditorState& state) {
    if (state.playMode && !state.gameRuntime) {
        setStatus(state, kPlayModeSaveRefusal);
        return;
    }
    if (state.currentScenePath.empty()) state.currentScenePath = defaultScenePath(state);
    const bool sceneSaved = writeSceneFile(state, state.currentScenePath, state.projectFolder);
    const bool projectSaved = writeProjectFile(state, state.projectFolder);
    if (!sceneSaved) {
        setStatus(state, "Projekt se nepodarilo ulozit.");
    } else if (!projectSaved) {
        setStatus(state, "Scena ulozena, ale project.vorn se nepodarilo ulozit.");
    } else {
        markChangesSaved(state);
        setStatus(state, "Ctrl+S: projekt ulozen: " + state.projectFolder);
    }
}

void saveProjectAs(EditorState& state, bool withWindow) {
    // Tested here as well as in saveProjectAsInto, so that the folder picker does not open for a
    // save that would be refused.
    if (state.playMode && !state.gameRuntime) {
        setStatus(state, kPlayModeSaveRefusal);
        return;
    }
    saveProjectAsInto(state, chooseFolder("Vyber slozku, kam se ma ulozit VizoRurovo projekt"), withWindow);
}

void saveProjectAsInto(EditorState& state, const std::string& parent, bool withWindow) {
    if (state.playMode && !state.gameRuntime) {
        setStatus(state, kPlayModeSaveRefusal);
        return;
    }
    if (parent.empty()) {
        setStatus(state, "Ulozeni projektu zruseno.");
        return;
    }
    if (!state.currentScenePath.empty()) writeSceneFile(state, state.currentScenePath, state.projectFolder);

    std::string name = sanitizeFileName(projectBaseName(state.projectFolder));
    if (name.empty()) name = kDefaultProjectName;

    const std::string newFolder = uniqueChildPath(parent, name);
    // uniqueChildPath's last answer (name_New) is not checked; copying into a
    // folder that is already there could replace someone's files.
    if (pathExists(newFolder)) {
        setStatus(state, kTargetExistsMessage);
        return;
    }
    const std::string newFilesRoot = joinPath(newFolder, "Files");
    const std::string oldFilesRoot = state.filesRoot;
    const std::string oldProjectFolder = state.projectFolder;

    ensureFolder(newFolder);
    copyFilesTree(state, newFolder, newFilesRoot);
    rebaseProjectPaths(state, oldFilesRoot, newFolder, newFilesRoot);
    refreshFiles(state);

    if (writeProjectFile(state, newFolder)) {
        rememberProject(state, newFolder);
        saveRecentProjects(state);
        if (withWindow) platformSetWindowTitle(projectWindowTitle(newFolder));
        // The changes are saved in the new project; the old one's copy goes.
        removeRecoveryCopy(oldProjectFolder);
        markChangesSaved(state);
        setStatus(state, "Projekt ulozen do: " + newFolder);
    } else {
        setStatus(state, "Projekt se nepodarilo ulozit.");
    }
}

// ---------------------------------------------------------------------------
// Copying and re-rooting

int copyFilesTree(EditorState& state, const std::string& destinationProject, const std::string& destination) {
    const std::string root = state.filesRoot;
    const std::string project = state.projectFolder;
    // Copying the root onto itself would only replace files with themselves.
    if (destination.empty() || destination == root) return 0;
    if (!ensureFolderWithin(destinationProject, destination)) return 0;
    int linksLeftOut = 0;
    // The entries are taken from the model, not a new scan; a destination
    // inside the root may still be listed there (a stale model), and is
    // never copied into itself.
    const std::vector<FileEntry> entries = state.fileEntries;
    for (const FileEntry& entry : entries) {
        if (!isWithinFolder(entry.path, root) || !isWithinFolder(entry.folder, root)) continue;
        if (isWithinFolder(entry.path, destination)) continue;
        // A link that leads out of the project would copy someone's private
        // files into a project that may then be shared.
        if (!liesWithin(entry.path, project)) {
            ++linksLeftOut;
            continue;
        }
        const std::string targetFolder = resolveInFolder(destination, relativePath(entry.folder, root));
        const std::string target = joinPath(targetFolder, entry.name);
        if (!ensureFolderWithin(destinationProject, targetFolder)) continue;
        if (entry.kind == kFileFolder) {
            ensureFolderWithin(destinationProject, target);
        } else if (pathExists(entry.path)) {
            copyFileWithin(project, entry.path, destinationProject, target);
        }
    }
    return linksLeftOut;
}

void rebaseProjectPaths(EditorState& state, const std::string& oldFilesRoot, const std::string& newProjectFolder,
                        const std::string& newFilesRoot) {
    // Paths outside the old root stay as they are, and so do empty ones, provided the old root is
    // not empty.
    auto rebase = [&](std::string& path) { path = rebasePath(path, oldFilesRoot, newFilesRoot); };
    state.projectFolder = newProjectFolder;
    state.filesRoot = newFilesRoot;
    rebase(state.filesFolder);
    rebase(state.currentScenePath);
    // A shown folder outside the old root was not moved, so the panel returns to the new root.
    if (!isWithinFolder(state.filesFolder, newFilesRoot)) state.filesFolder = newFilesRoot;
    // Both fields move together, because the panel finds entries by comparing folder with
    // filesFolder exactly.
    for (FileEntry& entry : state.fileEntries) {
        rebase(entry.path);
        rebase(entry.folder);
    }
    for (std::string& source : state.meshSources) rebase(source);
    for (Texture& texture : state.textures) rebase(texture.sourcePath);
    for (SceneObject& object : state.objects) {
        rebase(object.texturePath);
        rebase(object.collectPrefabPath);
        rebase(object.sourcePrefabPath);
        rebase(object.spawnerPrefabPath);
    }
}
