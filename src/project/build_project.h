// Building a project: a folder that plays on its own. Inside a folder the
// user picks, name_Build (then name_Build_01, ...) receives
//   project.vorn   the project file, written while the editor is re-rooted
//                  at the build folder, so its paths point into it
//   Files/         a copy of the Files model's tree, same layout
//   VornGame.exe   a byte copy of the windowed executable, the game player
//   assets/        the player window's icons, beside the player
// and the editor is afterwards exactly on its own project again.
#pragma once

#include <string>

#include "core/editor_state.h"

constexpr const char* kBuildFolderTitle = "Vyber slozku, kam se ma sestavit projekt";
constexpr const char* kBuildPlayModeRefusal = "Nejdriv vypni Play Mode, potom sestav projekt.";
constexpr const char* kBuildCancelledMessage = "Sestaveni projektu zruseno.";
constexpr const char* kBuildFailedMessage = "Projekt se nepodarilo sestavit.";
constexpr const char* kBuildPlayerNotCopiedMessage =
    "Projekt ulozen jako build, ale nepodarilo se zkopirovat VornGame.exe.";
// Followed by the build folder.
constexpr const char* kBuildDoneMessage = "Projekt sestaven do: ";
constexpr const char* kPlayerFileName = "VornGame.exe";

// The build folder's name for a project folder: its name (or the default
// project name) through sanitizeFileName, then "_Build".
std::string buildFolderName(const std::string& projectFolder);

// Ctrl+B and the project menu's "Sestavit projekt". The caller leaves the
// Prefab editor first (saving the prefab); while it is still showing nothing
// is built. Refused in Play mode; otherwise the folder picker, then
// buildProjectInto.
void buildProject(EditorState& state);
// The build into a picked parent folder (empty = cancelled). The outcome is
// the status line. A build folder that exists already (when even the last
// numbered name is taken) is never written into: that is a failed build.
void buildProjectInto(EditorState& state, const std::string& picked);
