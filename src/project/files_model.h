// The Files panel model: one flat list of every file and folder under the
// files root, in depth-first order (a folder's entry is followed at once by
// the entries inside it, then by its later siblings). The panel shows the
// entries whose folder field equals state.filesFolder exactly.
#pragma once

#include <string>

#include "core/editor_state.h"

// Empties the list, makes sure the project's folders exist, and lists the
// files root again (nothing when the files root really lies outside the
// project folder). The selection index and filesFolder are left alone (an
// index past the end counts as no selection everywhere).
void refreshFiles(EditorState& state);
// Appends the entries of one folder, descending into each sub-folder before
// the next sibling. Names are sorted by byte value so every run lists the same
// order. A symbolic link to a folder is listed as a folder but never entered,
// so a link loop cannot recurse forever; below kMaxFolderWalkDepth levels
// folders are listed but not entered. The safe write's temporary files are
// left out. A folder that cannot be read adds nothing.
void listFolderInto(EditorState& state, const std::string& folder);
// The Files panel's back button: one folder up, never above the files root.
void goToParentFolder(EditorState& state);
