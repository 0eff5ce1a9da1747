// The recent-projects list behind the Project Hub and its file
// recent-projects.txt in the state folder.
//
// Invariants of state.recentProjects (newest first): at most 12 entries; no
// two entries with the same full folder path (exact comparison: Linux names
// are case-sensitive); an entry is added only for a folder that is a project
// folder at that moment. The file holds one folder per line, newest first;
// entries that are no longer project folders are left out of it, while the
// list in memory keeps them, as it keeps a folder whose path holds a line
// break (the file cannot). A folder, FIFO or device in the file's place is
// not read: the list then starts empty.
#pragma once

#include <string>

#include "core/editor_state.h"

constexpr int kRecentProjectLimit = 12;

// The state folder (platformStateDir), or beside the executable as
// VizoRurovoData when there is none, or ./VizoRurovoData.
std::string appDataFolder();
// Ensures the data folder; its recent-projects.txt.
std::string recentProjectsFilePath();

// Puts the folder at the front of the list (as a full path), dropping its
// older entry and anything past the 12th. Not saved here.
void rememberProject(EditorState& state, const std::string& folder);
// Rebuilds the list from the file (the file's order, the earlier of two equal
// lines wins, the first 12 valid ones kept); an empty result falls back to
// ./Project when that is a project. Saves the list again.
void loadRecentProjects(EditorState& state);
void saveRecentProjects(const EditorState& state);
// The Hub menu's "Odebrat ze seznamu": the folder on disk is untouched.
void removeRecentProject(EditorState& state, int index);
// The Hub menu's "Smazat projekt z disku": asks, then moves the folder to the
// trash. A failure keeps the entry.
void deleteProjectFromDisk(EditorState& state, int index);
// The same after the question was answered (confirmed = Yes).
void deleteProjectAnswered(EditorState& state, int index, bool confirmed);
// Moves the folder to the desktop trash, never deleting it for good. Refuses,
// with its own message, the folder that holds the running executable.
bool moveFolderToRecycleBin(EditorState& state, const std::string& folder);
