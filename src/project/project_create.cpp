#include "project/project_create.h"

#include "core/paths.h"
#include "core/project_io.h"
#include "platform/platform.h"
#include "project/files_model.h"
#include "project/project.h"
#include "project/recent_projects.h"
#include "project/unsaved_changes.h"
#include "scene/play_snapshot.h"
#include "scene/scene_file.h"
#include "scene/templates.h"

void createProject(EditorState& state, int projectTemplate, bool withWindow) {
    createProjectIn(state, chooseFolder("Vyber slozku, kde se vytvori novy VizoRurovo projekt"), projectTemplate,
                    withWindow);
}

void createProjectIn(EditorState& state, const std::string& parent, int projectTemplate, bool withWindow) {
    if (parent.empty()) {
        setStatus(state, "Vytvoreni noveho projektu zruseno.");
        return;
    }
    const std::string folder = uniqueChildPath(fullPath(parent), kDefaultProjectName);
    // uniqueChildPath's last answer (name_New) is not checked; a new project
    // never writes its scene and project file over one that is there.
    if (pathExists(folder)) {
        setStatus(state, kTargetExistsMessage);
        return;
    }
    if (!settleUnsavedChanges(state)) return;
    state.projectFolder = folder;
    state.filesRoot = joinPath(folder, "Files");
    state.filesFolder = state.filesRoot;

    resetEditorForProjectChange(state);

    resetToTemplate(state, projectTemplate == kTemplateBasic ? SceneTemplate::Basic : SceneTemplate::Empty);
    ensureProjectFolders(state);
    ensurePlayerControllerScript(state);

    // Creation reports success whatever these writes say; the next save
    // reports its own outcome.
    state.currentScenePath = defaultScenePath(state);
    writeSceneFile(state, state.currentScenePath, folder);
    refreshFiles(state);
    writeProjectFile(state, folder);
    rememberProject(state, folder);
    saveRecentProjects(state);
    markChangesSaved(state);

    if (withWindow) platformSetWindowTitle(projectWindowTitle(folder));
    setStatus(state, std::string(projectTemplate == kTemplateBasic ? "Zakladni projekt vytvoren: "
                                                                   : "Prazdny projekt vytvoren: ") +
                         folder);
}

void ensurePlayerControllerScript(EditorState& state) {
    const std::string scripts = joinPath(state.filesRoot, "scripts");
    ensureFolderWithin(state.projectFolder, scripts);
    const std::string path = joinPath(scripts, "PlayerController.cpp");
    if (!pathExists(path)) writeFileWithin(state.projectFolder, path, kPlayerControllerScript);
}

void showProjectHub(EditorState& state, bool withWindow) {
    // The game ends with its scene restored, so what is saved next is the
    // scene as it was edited.
    if (state.playMode && !state.gameRuntime) stopPlayMode(state);
    saveProject(state);
    // A save that failed leaves the changes unsaved: the question decides
    // whether the Hub may still come.
    if (!settleUnsavedChanges(state)) return;
    loadRecentProjects(state);
    if (isProjectFolder(state.projectFolder)) {
        rememberProject(state, state.projectFolder);
        saveRecentProjects(state);
    }
    state.projectHubShown = true;
    state.projectMenuOpen = false;
    state.createMenuOpen = false;
    state.objectMenuOpen = false;
    state.filesCreateMenuOpen = false;
    state.fileItemMenuOpen = false;
    state.gizmoDragging = false;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.filePressed = false;
    state.fileDragging = false;
    if (withWindow) platformSetWindowTitle("VizoRurovo - Projects");
    setStatus(state, "Project Hub otevren.");
}
