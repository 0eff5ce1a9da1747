// Projects on disk: the project file project.vorn, and the flows that work on
// an existing folder (open, save, save as) with the copying and re-rooting of
// a project's files. The folder layout is in project/project_layout.h.
//
// project.vorn, one tab-separated record per line:
//   VIZORUROVO_PROJECT 1        header, never checked on reading
//   FILES Files                 never read
//   CURRENT_SCENE <path>        the current scene relative to the project folder
//   O ...                       one object line per scene object (scene file format)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/editor_state.h"
#include "project/project_layout.h"
#include "scene/scene_file.h"

// Texts the project flows report.
constexpr const char* kNotAProjectMessage = "Vybrana slozka neni VizoRurovo projekt.";
constexpr const char* kPlayModeSaveRefusal = "Nejdriv vypni Play Mode. Runtime zmeny se do projektu neukladaji.";
constexpr const char* kTargetExistsMessage = "Cilova slozka uz existuje, projekt nebyl ulozen.";
// Followed by the scene's path.
constexpr const char* kUnreadableSceneMessage = "Projekt nebyl otevren, scenu nelze precist: ";

// What opening or creating a project drops of the previous one: the game
// runtime and Play mode, the Play-mode and Prefab-editor copies, the open
// blueprint, the undo history, the Hub, and every press or drag that points
// into the old scene or file list. Paths and the scene are the caller's.
void resetEditorForProjectChange(EditorState& state);

// The bytes of project.vorn for a project in folder.
std::string projectFileBytes(const EditorState& state, const std::string& folder,
                             LineWriters writers = LineWriters::RenderThreads);
// The scene a project file's bytes name: the first CURRENT_SCENE record,
// resolved in the folder, when it lies inside the project; else empty.
std::string namedScenePath(const std::string& folder, std::string_view bytes);
// Writes folder/project.vorn safely (header, CURRENT_SCENE, the object lines).
bool writeProjectFile(EditorState& state, const std::string& folder);
// Loads the scene the project file names, or else the objects stored in the
// project file itself (currentScenePath then becomes the default scene path).
// False only when project.vorn cannot be opened; then nothing has changed.
bool loadProjectFile(EditorState& state, const std::string& folder);

// Opens a project folder: resets the editor, re-roots the paths, loads the
// scene and remembers the folder. withWindow sets the window title. False
// with "Vybrana slozka neni VizoRurovo projekt." when the folder is not a project.
bool openProject(EditorState& state, const std::string& folder, bool withWindow = true);
// Ctrl+O and the Hub's "Open other project": the folder picker, then openProject.
void openProjectWithDialog(EditorState& state, bool withWindow = true);
// The project opened from a folder the user picked (empty = cancelled).
void openPickedFolder(EditorState& state, const std::string& picked, bool withWindow = true);
// Ctrl+S: the scene, then project.vorn; reports which part failed.
void saveProject(EditorState& state);
// Ctrl+Shift+S: the folder picker for the parent, then saveProjectAsInto.
void saveProjectAs(EditorState& state, bool withWindow = true);
// Save as into a chosen parent folder (empty = cancelled). The new project
// folder is a fresh name in the parent; when even that name exists already
// (the name_New case) nothing is written and the message says so.
void saveProjectAsInto(EditorState& state, const std::string& parent, bool withWindow = true);
// Copies every entry of the Files model under filesRoot into the destination
// (the Files folder of destinationProject), keeping the tree. Never replaces
// a file already there, never copies the destination into itself when it
// lies inside the files root, and never writes outside destinationProject.
// An entry whose real location lies outside the project (a link leading out)
// is left out; a link inside it is copied as the file it names. Returns how
// many entries were left out that way.
int copyFilesTree(EditorState& state, const std::string& destinationProject, const std::string& destination);
// The scene opening folder would load, and its next save replace, when that
// file exists but cannot be read; else empty.
std::string unreadableSceneOf(const std::string& folder);
// Moves the project paths, the Files model, mesh sources, texture sources and
// every object's paths from the old files root to the new one.
void rebaseProjectPaths(EditorState& state, const std::string& oldFilesRoot, const std::string& newProjectFolder,
                        const std::string& newFilesRoot);
