// The folder layout every project has, and the few questions asked of a
// folder before anything is read from it. Everything else in project/ builds
// on these, so they depend on nothing of project/ themselves.
//
// Layout: project.vorn, Files/, Files/Scenes/Main.scene (the default scene),
// Files/scripts/, Files/imported/.
#pragma once

#include <string>

#include "core/editor_state.h"

constexpr const char* kProjectFileName = "project.vorn";
// The name a project folder takes when nothing better is known.
constexpr const char* kDefaultProjectName = "VizoRurovoProject";

// An existing folder holding project.vorn (any kind of entry) or a Files folder.
bool isProjectFolder(const std::string& path);
// The project folder for a folder the user picked: the folder itself when it
// holds project.vorn, its parent when it is a project's Files folder, the
// folder itself when it has a Files folder; else empty.
std::string findProjectRoot(const std::string& picked);
// filesRoot, then its imported, scripts and Scenes folders, each only where
// it really lies inside projectFolder; failures ignored.
void ensureProjectFolders(EditorState& state);
// filesRoot/Scenes/Main.scene.
std::string defaultScenePath(const EditorState& state);
// The name copies of a project start from (save as, build): the folder's own
// name, or kDefaultProjectName for "." or a folder without a name. Not yet
// passed through sanitizeFileName.
std::string projectBaseName(const std::string& projectFolder);
// "VizoRurovo - " + the folder's name: the window title while a project is open.
std::string projectWindowTitle(const std::string& projectFolder);
