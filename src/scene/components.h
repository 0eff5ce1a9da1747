// Components of an object: the ten add commands of the catalogue, the
// removals, the Shape mesh cycle and the Add Component search.
//
// Every add and cycle command pushes its own undo step and sets its message;
// none checks the object's kind. The commands take an object index and do
// nothing when it is outside the scene. Removals only clear fields: the
// Inspector that calls them owns their undo labels and messages.
#pragma once

#include <string>
#include <vector>

#include "core/editor_state.h"

struct ComponentCatalogRow {
    const char* name;      // shown in the search results
    const char* keywords;  // searched together with the name
    int commandId;         // passed to addComponentById
};

// The ten rows in catalogue order; ties in the search keep this order.
const std::vector<ComponentCatalogRow>& componentCatalog();

// Runs the add command of that command id; unknown ids do nothing.
// Returns false when nothing ran (unknown id or invalid object).
bool addComponentById(EditorState& state, int objectIndex, int commandId);

void addShapeComponent(EditorState& state, int objectIndex);       // 11
void addColorScript(EditorState& state, int objectIndex);          // 12
void addAnimationComponent(EditorState& state, int objectIndex);   // 13
void addScriptComponent(EditorState& state, int objectIndex);      // 14
void addCollisionComponent(EditorState& state, int objectIndex);   // 33
void addGravitationComponent(EditorState& state, int objectIndex); // 34
void addTextureComponent(EditorState& state, int objectIndex);     // 40
void addRigidbodyComponent(EditorState& state, int objectIndex);   // 41
void addCollectOnTouch(EditorState& state, int objectIndex);       // 46
void addPlanePrefabSpawner(EditorState& state, int objectIndex);   // 47

// Removals: clear the component's switch and the fields it owns at runtime.
void removeShapeComponent(SceneObject& object);        // meshIndex is kept
void removeColorScript(SceneObject& object);
void removeAnimationComponent(SceneObject& object);
// Removes the last script entry (behaviours included); false when none.
bool removeLastScript(SceneObject& object);
void removeCollisionComponent(SceneObject& object);
void removeGravitationComponent(SceneObject& object);
void removeTextureComponent(SceneObject& object);
void removeRigidbodyComponent(SceneObject& object);

// Cube -> Sphere -> Capsule -> Cylinder -> Plane -> Pyramid -> Cube; any mesh
// outside the cycle (Ground, a model, none) becomes Cube. Pushes "Change shape
// mesh", switches Shape on, stops the fall and names the new mesh in the status.
void cycleShapeMesh(EditorState& state, int objectIndex);
// The mesh that follows meshIndex in the cycle above.
int nextShapeMesh(int meshIndex);

// Score of one row for a lower-cased query: 1 for an empty query, 100 - p for
// a contiguous match at code unit p (down to 20), length + 20 for a
// subsequence, else 0.
int componentMatchScore(const ComponentCatalogRow& row, const std::string& loweredQuery);

// At most three catalogue rows with a positive score, best first, ties in
// catalogue order. Keeps no state.
std::vector<ComponentCatalogRow> searchComponents(const std::string& text);
