// The commands of the Files panel: create a folder, a script, a scene, a
// blueprint or a prefab in the shown folder; open an entry; rename,
// duplicate and delete one; import files dropped onto the window. Each
// changes the model (fileEntries, selectedFileEntry) and the disk together
// and ends with one status message.
//
// No command may cost the user a file: a delete moves the entry to the
// desktop trash, an import that meets a file of the same name trashes the
// old one first, and create, duplicate and rename never replace anything
// (create moves on to the next free number, duplicate and rename stop with a
// message). Every write lands inside the project folder, whatever names,
// ".." parts or links the project holds.
#pragma once

#include <string>
#include <vector>

#include "core/editor_state.h"

// The generated names: prefix + at least two digits of number + suffix.
std::string numberedName(const char* prefix, int number, const char* suffix);

void createFolderEntry(EditorState& state);
void createScriptFile(EditorState& state);
void createSceneFile(EditorState& state);
void createBlueprintFile(EditorState& state);
void createPrefabFromSelection(EditorState& state);

// Enters a folder, opens a scene (asking first whether to save the current
// one), or hands any other file to the desktop. A negative index does nothing.
void openFileEntry(EditorState& state, int index);
void openSceneEntry(EditorState& state, const FileEntry& entry);
// The Yes/No/Cancel question before another scene replaces the current one;
// true when the opening may go on.
bool askSaveBeforeSceneChange(EditorState& state);

// The file mode of the rename overlay: the new name for entry `index`.
// True when the overlay may close (done, or the entry is gone); false keeps
// it open with the status saying why (taken name, failed rename).
bool commitFileRename(EditorState& state, int index, const std::string& text);
void duplicateFileEntry(EditorState& state, int index);
void deleteFileEntry(EditorState& state, int index);
// Copies each dropped file into the shown folder and adds a model object
// for every OBJ file among them.
void importDroppedFiles(EditorState& state, const std::vector<std::string>& paths);
