// Commands that add, remove and copy whole objects of the scene.
//
// New objects start as a default SceneObject with a few fields set on top,
// are appended at the end of the list and become the selection. Each command
// records one undo step before it changes the scene and ends with one status
// message, except where noted.
#pragma once

#include "core/editor_state.h"
#include "core/file_entry.h"

// The creation family. n is the object count before the command; names use
// "%02d" of n. "Ahead" is camera position + d x normalised camera forward.
void addCubeObject(EditorState& state);               // GameObject_nn at (0, 0, 3 + 0.4 n)
void addChildObject(EditorState& state, int parent);  // Child_nn; an invalid parent adds a cube
void addEntityObject(EditorState& state);             // Entity_nn at (-1, 0, 3 + 0.35 n)
void addCameraObject(EditorState& state);             // Camera_nn ahead 4
void addLightObject(EditorState& state);              // Light_nn ahead 3.5
void addPlaneObject(EditorState& state);              // Plane_nn ahead 4
void addTextObject(EditorState& state);               // Text_nn ahead 3.5
// A model entry (kind kFileModel) becomes an object named after the file,
// at (0.7, 0, 0.7) under a valid parent or ahead 4 as a root. Other entries
// do nothing at all; a model that cannot be loaded leaves the loader's
// message and nothing else. Returns the new index or -1.
int addModelObject(EditorState& state, const FileEntry& entry, int parent);

// The selected object and every object whose parent chain reaches it. In
// the Scene editor positions 0 and 1 are protected. The chain walk takes at
// most as many steps as there are objects, so a cycle in a hand-edited file
// ends it. Kept objects keep their order and their parents are renumbered.
void deleteSelectedObject(EditorState& state);
// A copy named "<name>_Copy", 0.6 further along x and z, with the same parent.
void duplicateSelectedObject(EditorState& state);
// Ctrl+C and Ctrl+V through clipboardObject; paste names the copy
// "<name>_Paste", keeps its parent only while that index is valid and starts
// it at rest.
void copySelectedObject(EditorState& state);
void pasteObject(EditorState& state);

// camera position + distance x the normalised forward direction of the camera.
Vec3 placementAhead(const EditorState& state, float distance);
