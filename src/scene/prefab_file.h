// Prefab files (.prefab): an object with its descendants, as object lines
// under the header "VIZORUROVO_PREFAB\t1". The first object is the root;
// parent indices count within the file. Objects in a prefab file are at
// rest and carry no link to a source prefab.
#pragma once

#include <string>
#include <vector>

#include "core/editor_state.h"

constexpr const char* kPrefabHeader = "VIZORUROVO_PREFAB\t1";

// The object, then the subtree of each of its children in scene order (depth
// first, pre-order). Empty for an index outside the scene. Every object
// appears at most once, so a parent cycle in a hand-edited file ends the walk.
std::vector<int> collectSubtree(const EditorState& state, int index);

// Writes the selected object and its descendants, the selection first with
// no parent. False without a valid selection or when the file cannot be
// written (an interrupted write leaves the old file).
bool writeSelectionAsPrefab(const EditorState& state, const std::string& path, const std::string& within);
// Writes the objects in list order; a parent that is not an index of the
// list becomes -1. Both writers write only within the folder `within`, as
// writeSceneFile does.
bool writePrefabObjects(const EditorState& state, const std::string& path, const std::vector<SceneObject>& objects,
                        const std::string& within);
// Empties out and appends every object line of the file. True when at least
// one object was read. The scene, the library and the textures are not
// reset; models and textures the lines name are loaded as they are met.
bool readPrefabObjects(EditorState& state, const std::string& path, std::vector<SceneObject>& out);

// Places the prefab into the scene: the root named after the display name
// without extension (or "<stored name>_Prefab"), under parent at the origin
// when parent is a valid index, else a root at the spawn point (4 ahead of the
// camera when parent is negative). The other objects keep their transforms;
// their parents are renumbered into the scene. Every placed object starts at
// rest and remembers the prefab path. Selects the root. Returns the root's
// index, or -1 with "Prefab se nepodarilo nacist." and nothing changed.
int instantiatePrefab(EditorState& state, const std::string& path, const std::string& displayName, int parent);
