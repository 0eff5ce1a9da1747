// The copy of the scene that Play mode sets aside: taken when a game starts
// in the editor, put back when it stops, discarded when the project changes.
//
// It lives here, below the project layer, because leaving Play mode is part
// of going back to the Project Hub and of opening or creating a project;
// starting a game (which also needs the behaviours' score text) is play/'s.
#pragma once

#include "core/editor_state.h"

// playSnapshot = objects; the camera, the clock and the selection saved
// beside it; playSnapshotTaken = true.
void takePlaySnapshot(EditorState& state);

// Leaves Play mode (nothing when it is off). Without a snapshot (the game
// runtime) the scene stays as the game left it: "Edit mode zapnuty.".
// Otherwise the objects, camera and clock come back, the selection is the
// saved one clamped to the list (-1 only for an empty list), the snapshot is
// discarded, presses and drags that hold an object index end, and the status
// says the scene was restored.
void stopPlayMode(EditorState& state);

// Discards the snapshot: playSnapshot empty, playSnapshotTaken false.
void clearPlaySnapshot(EditorState& state);
