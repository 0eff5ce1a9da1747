// Undo history: whole-scene snapshots, newest last, at most kUndoLimit.
//
// A command records the scene before it changes anything (one snapshot per
// user action); Ctrl+Z puts the newest snapshot and its selection back and
// keeps the scene it replaced on the redo list, which Ctrl+Y (or
// Ctrl+Shift+Z) walks forward again. Any new edit empties the redo list, so
// undo and redo together never hold more than kUndoLimit snapshots. The mesh
// library, textures, camera, clipboard and files are not part of a snapshot.
#pragma once

#include <string>

#include "core/editor_state.h"

// Records objects and selectedObject before an edit. Does nothing in the game
// runtime or when the scene is empty; in the Prefab editor it marks the prefab
// as changed. The oldest snapshot goes when the history is full. A recorded
// edit empties the redo list.
void pushUndo(EditorState& state, const std::string& label);

// Ctrl+Z: restores the newest snapshot, clamps the selection to the restored
// list, ends every interaction that holds an object or file index and closes
// the Add Component search. The scene it replaces becomes the newest redo
// step. With no snapshot only the status changes.
void undoLast(EditorState& state);

// Ctrl+Y: the mirror of undoLast over the redo list; the scene it replaces
// becomes the newest undo step again.
void redoLast(EditorState& state);

// Empties both lists (a new editing context).
void clearHistory(EditorState& state);
