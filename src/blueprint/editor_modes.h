// The Prefab editor and the Blueprint editor: how each is entered, saved and
// left, and what the Scene editor sets aside meanwhile.
//
// The Prefab editor edits a prefab file's objects with the whole editor: the
// scene's objects, camera, selection and undo history are set aside on
// entry and come back, untouched, on leaving. The Blueprint editor shows a
// node graph over the whole window and leaves the scene alone.
//
// Everything that changes the project or the mode (opening or creating a
// project, save as, building, the Hub, opening a scene, another prefab or a
// blueprint) leaves both editors first through leaveEditorModes, which saves
// unsaved work; a prefab that cannot be saved keeps its editor open and the
// operation must stop.
#pragma once

#include <string>

#include "core/editor_state.h"

// Opens the prefab file at path (its name is the file name) as the edited
// scene. The file is read before anything else happens: when it cannot be
// read, "Prefab se nepodarilo otevrit." and nothing changes. Stops Play mode,
// leaves the Blueprint editor and any open prefab (saving it; when that save
// fails the open stops there).
void openPrefabEditor(EditorState& state, const std::string& path);
// Writes the objects to the open prefab. False with its message when no
// prefab is open or the write fails.
bool savePrefab(EditorState& state);
// Only in the Prefab editor: saves unsaved changes (a failed save keeps the
// editor open with its message), then puts the scene, camera, undo history
// and selection (clamped to the scene) back.
void leavePrefabEditor(EditorState& state);

// Opens the blueprint file at path. A file that cannot be read is refused
// with "Blueprint se nepodarilo otevrit." and nothing changes. Stops Play
// mode, leaves the Prefab editor (stopping when it stays open) and saves an
// open blueprint with unsaved changes first.
void openBlueprintEditor(EditorState& state, const std::string& path);
// Writes the graph to the open blueprint. False with its message when none
// is open or the write fails (blueprintDirty then stays on).
bool saveBlueprint(EditorState& state);
// Only in the Blueprint editor: saves unsaved changes (a failure does not
// keep the editor open) and returns to the Scene editor.
void leaveBlueprintEditor(EditorState& state);

// Before an operation that changes the project or the mode: leaves the
// Prefab editor (saving), then the Blueprint editor (saving). False when the
// Prefab editor is still showing afterwards, so the caller stops. Nothing in
// the game runtime, which shows neither editor.
bool leaveEditorModes(EditorState& state);

// Ctrl+S and the project menu's save: the open prefab while the Prefab
// editor shows, else the project.
void saveProjectOrPrefab(EditorState& state);
