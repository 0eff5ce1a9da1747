// Undo history: whole-scene snapshots, newest last, at most kUndoLimit.
//
// A command records the scene before it changes anything (one snapshot per
// user action); Ctrl+Z puts the newest snapshot and its selection back. There
// is no redo. The mesh library, textures, camera, clipboard and files are not
// part of a snapshot.
#pragma once

#include <string>

#include "core/editor_state.h"

// Records objects and selectedObject before an edit. Does nothing in the game
// runtime or when the scene is empty; in the Prefab editor it marks the prefab
// as changed. The oldest snapshot goes when the history is full.
void pushUndo(EditorState& state, const std::string& label);

// Ctrl+Z: restores the newest snapshot, clamps the selection to the restored
// list, ends every interaction that holds an object or file index and closes
// the Add Component search. With no snapshot only the status changes.
void undoLast(EditorState& state);
