/*
 * Answers questions about project folders by probing the disk or by joining names onto a path.
 * isProjectFolder judges a folder as it stands, while findProjectRoot may answer with its parent;
 * both only look, and ensureProjectFolders alone creates anything.
 */
#include "project/project_layout.h"

#include "core/paths.h"
#include "core/project_io.h"

bool isProjectFolder(const std::string& path) {
    if (!isDirectory(path)) return false;
    return pathExists(joinPath(path, kProjectFileName)) || isDirectory(joinPath(path, "Files"));
}

// The order decides: project.vorn in the picked folder wins before the folder's name is looked at.
// For /games/Robo/Files the answer is /games/Robo if that holds project.vorn; otherwise Files
// itself counts only with a Files folder of its own.
std::string findProjectRoot(const std::string& picked) {
    if (picked.empty()) return std::string();
    if (pathExists(joinPath(picked, kProjectFileName))) return picked;
    const std::string parent = parentPath(picked);
    if (fileNameOf(picked) == "Files" && !parent.empty() && pathExists(joinPath(parent, kProjectFileName)))
        return parent;
    if (isDirectory(joinPath(picked, "Files"))) return picked;
    return std::string();
}

void ensureProjectFolders(EditorState& state) {
    // Only inside the project: a Files (or Scenes, ...) that is a link out of
    // it is not followed to create folders elsewhere.
    const std::string& project = state.projectFolder;
    ensureFolderWithin(project, state.filesRoot);
    ensureFolderWithin(project, joinPath(state.filesRoot, "imported"));
    ensureFolderWithin(project, joinPath(state.filesRoot, "scripts"));
    ensureFolderWithin(project, joinPath(state.filesRoot, "Scenes"));
}

std::string defaultScenePath(const EditorState& state) {
    return joinPath(joinPath(state.filesRoot, "Scenes"), "Main.scene");
}

std::string projectBaseName(const std::string& projectFolder) {
    const std::string name = projectFolder == "." ? std::string() : fileNameOf(projectFolder);
    return name.empty() ? std::string(kDefaultProjectName) : name;
}

std::string projectWindowTitle(const std::string& projectFolder) {
    return "VizoRurovo - " + fileNameOf(projectFolder);
}
