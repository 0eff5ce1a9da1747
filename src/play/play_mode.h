// Play mode inside the editor: the P key starts a game on a copy of the
// scene and stops it again, putting the scene, camera, selection and clock
// back (scene/play_snapshot.h holds the copy and the stop).
#pragma once

#include "core/editor_state.h"
#include "scene/play_snapshot.h"

constexpr const char* kPlayStartedMessage = "Play mode zapnuty: stav sceny byl ulozen.";

// Every object at rest (gravityVelocity 0, velocity 0) and time 0.
void resetRuntimeState(EditorState& state);

// Starts a game: nothing when Play mode is on already or in the game
// runtime. Sets the scene aside, resets the runtime state and the score
// (the score text shows 0), ends every press, drag and key hold, and turns
// Play mode on. The caller decides which editor may start it.
void startPlayMode(EditorState& state);

// The P key: stops a running game; otherwise starts one, except in the game
// runtime (where a stopped game stays frozen) and in the Prefab editor,
// which only says that games start in the Scene editor.
void togglePlayMode(EditorState& state);
