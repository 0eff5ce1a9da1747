/*
 * Adds, removes and looks up the components a scene object can carry. Typed text goes through
 * searchComponents to catalogue rows, and a row's number goes through addComponentById to the
 * matching add function. The add functions and cycleShapeMesh share one order: check the index,
 * push an undo step, change the object, then set the status text. The remove functions work on the
 * object directly and do neither the undo step nor the status.
 */
#include "scene/components.h"

#include <algorithm>
#include <cstdio>

#include "core/paths.h"
#include "scene/mesh_library.h"
#include "scene/undo.h"

namespace {

// The behaviour names are script entries; they are added at most once.
constexpr const char* kCollectOnTouchName = "CollectOnTouch";
constexpr const char* kPlanePrefabSpawnerName = "PlanePrefabSpawner";

// The callers below use the result just as a validity test and index the object afresh after
// pushUndo, so no pointer is held across that call.
SceneObject* objectAt(EditorState& state, int index) {
    return isValidObjectIndex(state, index) ? &state.objects[size_t(index)] : nullptr;
}

void appendScriptOnce(SceneObject& object, const char* name) {
    if (std::find(object.scripts.begin(), object.scripts.end(), name) == object.scripts.end())
        object.scripts.emplace_back(name);
    // Set even when nothing was appended, so a stale count is brought back in line with the list.
    object.scriptCount = int(object.scripts.size());
}

}  // namespace

// The number in a row is the command id that addComponentById switches on, so a new row needs a
// case there too. Row order matters as well: it decides between equal scores in searchComponents.
const std::vector<ComponentCatalogRow>& componentCatalog() {
    static const std::vector<ComponentCatalogRow> rows = {
        {"Rigidbody", "rigidbody physics body fyzika mass drag", 41},
        {"Shape", "shape mesh object cube sphere capsule cylinder plane", 11},
        {"Color", "color colour barva material", 12},
        {"Animation", "animation rotate rotace pohyb", 13},
        {"Script", "script code cpp player controller", 14},
        {"CollectOnTouch", "collect pickup score touch collision score +1", 46},
        {"PlanePrefabSpawner", "plane prefab spawn random povrch plocha", 47},
        {"Texture", "texture image obrazek png jpg material", 40},
        {"Collision", "collision collider coll kolize solid", 33},
        {"Gravitation", "gravity gravitation grav gravitace fall", 34},
    };
    return rows;
}

// True means the index was valid and the id known. On false nothing has changed and no undo step
// was pushed, because both checks come before any add function runs.
bool addComponentById(EditorState& state, int objectIndex, int commandId) {
    if (!isValidObjectIndex(state, objectIndex)) return false;
    switch (commandId) {
        case 11: addShapeComponent(state, objectIndex); return true;
        case 12: addColorScript(state, objectIndex); return true;
        case 13: addAnimationComponent(state, objectIndex); return true;
        case 14: addScriptComponent(state, objectIndex); return true;
        case 33: addCollisionComponent(state, objectIndex); return true;
        case 34: addGravitationComponent(state, objectIndex); return true;
        case 40: addTextureComponent(state, objectIndex); return true;
        case 41: addRigidbodyComponent(state, objectIndex); return true;
        case 46: addCollectOnTouch(state, objectIndex); return true;
        case 47: addPlanePrefabSpawner(state, objectIndex); return true;
        default: return false;
    }
}

void addShapeComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add shape");
    SceneObject& o = state.objects[size_t(objectIndex)];
    o.hasShape = true;
    // An existing mesh is kept. removeShapeComponent clears the flag alone, so removing Shape from
    // a sphere and adding it again gives back the sphere.
    if (o.meshIndex < 0) o.meshIndex = kMeshCube;
    setStatus(state, "Pridana vlastnost Shape: objekt dostal tvar.");
}

void addColorScript(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add color");
    SceneObject& o = state.objects[size_t(objectIndex)];
    o.hasColorScript = true;
    // Unlike the mesh of a Shape, the colour is reset on each add, so adding this to an object
    // that already has it discards its colour, matte and gloss.
    o.color = kDefaultObjectColor;
    o.matte = 0.72f;
    o.gloss = 0.18f;
    o.colorWheelOpen = false;
    setStatus(state, "Pridan Color Script: objekt dostal barvu.");
}

void addAnimationComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add animation");
    SceneObject& o = state.objects[size_t(objectIndex)];
    o.hasAnimation = true;
    o.animationType = kAnimationRotation;
    o.animationSpeed = 1.0f;
    setStatus(state, "Pridana vlastnost Animation: type rotation.");
}

void addScriptComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add script");
    SceneObject& o = state.objects[size_t(objectIndex)];
    // Numbered after the entries already there, behaviours included.
    char name[32];
    // With two entries present the new one is "Custom Script 03". The buffer holds any int: 14
    // characters of text, at most 11 for the number and the terminator make 26.
    std::snprintf(name, sizeof name, "Custom Script %02d", int(o.scripts.size()) + 1);
    o.scripts.emplace_back(name);
    o.scriptCount = int(o.scripts.size());
    setStatus(state, "Pridan vlastni Script jako vlastnost objektu.");
}

void addCollisionComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add collision");
    SceneObject& o = state.objects[size_t(objectIndex)];
    o.hasCollision = true;
    o.collisionExpanded = true;
    setStatus(state, "Pridana vlastnost Collision: objekt muze zastavit gravitation.");
}

void addGravitationComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add gravity");
    SceneObject& o = state.objects[size_t(objectIndex)];
    // Gravitation brings Collision with it, and the velocity is zeroed below so that the object
    // starts falling from rest.
    o.hasCollision = true;
    o.hasGravitation = true;
    o.collisionExpanded = true;
    o.gravitationExpanded = true;
    o.gravityStrength = 9.8f;
    o.gravityVelocity = 0.0f;
    setStatus(state, "Pridana vlastnost Gravitation: v Play mode objekt pada dolu a pouziva Collision.");
}

void addTextureComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add texture");
    SceneObject& o = state.objects[size_t(objectIndex)];
    o.hasTexture = true;
    o.textureExpanded = true;
    // A texture needs a surface, so the object gets a shape too, a cube if it had no mesh.
    o.hasShape = true;
    if (o.meshIndex < 0) o.meshIndex = kMeshCube;
    setStatus(state, "Pridana vlastnost Texture. Pretahni PNG/JPG/BMP z Files na objekt.");
}

void addRigidbodyComponent(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add rigidbody");
    SceneObject& o = state.objects[size_t(objectIndex)];
    o.hasRigidbody = true;
    o.rigidbodyExpanded = true;
    o.hasCollision = true;
    o.collisionExpanded = true;
    // The same field serves Gravitation, so adding either component puts a customised strength
    // back to 9.8.
    o.gravityStrength = 9.8f;
    // A NaN mass fails the comparison and becomes the floor as well.
    o.mass = o.mass > 0.1f ? o.mass : 0.1f;
    // Brought into [0, 1]: 1.7 becomes 1 and -0.5 becomes 0. NaN fails the comparison and ends as
    // 0, which std::min and std::max alone would not ensure.
    o.drag = o.drag >= 0.0f ? std::min(o.drag, 1.0f) : 0.0f;
    o.velocity = Vec3{0, 0, 0};
    setStatus(state, "Pridan Rigidbody: fyzikalni telo s kolizi, mass, drag a gravitaci.");
}

void addCollectOnTouch(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add CollectOnTouch");
    SceneObject& o = state.objects[size_t(objectIndex)];
    // A second add leaves the script list as it is, but still pushes an undo step and turns
    // collision on again.
    appendScriptOnce(o, kCollectOnTouchName);
    o.hasCollision = true;
    o.collisionExpanded = true;
    setStatus(state, "Pridan CollectOnTouch. Pretahni .prefab z Files do Inspectoru.");
}

void addPlanePrefabSpawner(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Add PlanePrefabSpawner");
    SceneObject& o = state.objects[size_t(objectIndex)];
    appendScriptOnce(o, kPlanePrefabSpawnerName);
    o.hasCollision = true;
    o.collisionExpanded = true;
    o.hasShape = true;
    // The fallback here is a plane instead of the cube used elsewhere; an object that already has
    // a mesh keeps it.
    if (o.meshIndex < 0) o.meshIndex = kMeshPlane;
    setStatus(state, "Pridan PlanePrefabSpawner. Pretahni .prefab do Inspectoru, nebo pouzije prvni prefab ve Files.");
}

void removeShapeComponent(SceneObject& object) { object.hasShape = false; }
void removeColorScript(SceneObject& object) { object.hasColorScript = false; }
void removeAnimationComponent(SceneObject& object) { object.hasAnimation = false; }

// Takes the last entry whatever it is, a numbered custom script or a behaviour name. False means
// the list was empty; scriptCount is then still forced to 0.
bool removeLastScript(SceneObject& object) {
    if (object.scripts.empty()) {
        object.scriptCount = 0;
        return false;
    }
    object.scripts.pop_back();
    object.scriptCount = int(object.scripts.size());
    return true;
}

void removeCollisionComponent(SceneObject& object) { object.hasCollision = false; }

// Collision stays on: its flag does not tell whether it was added by itself or along with
// Gravitation.
void removeGravitationComponent(SceneObject& object) {
    object.hasGravitation = false;
    object.gravityVelocity = 0.0f;
}

// The image reference goes too, since addTextureComponent does not reset it and would otherwise
// bring the old image back.
void removeTextureComponent(SceneObject& object) {
    object.hasTexture = false;
    object.textureIndex = -1;
    object.texturePath.clear();
}

// Mass and drag survive removal; addRigidbodyComponent later limits those values to their ranges
// instead of starting from defaults.
void removeRigidbodyComponent(SceneObject& object) {
    object.hasRigidbody = false;
    object.velocity = Vec3{0, 0, 0};
}

// The six shapes form a ring, pyramid leading back to cube. An index outside them, such as a
// negative one for no mesh, enters the ring at the cube.
int nextShapeMesh(int meshIndex) {
    switch (meshIndex) {
        case kMeshCube: return kMeshSphere;
        case kMeshSphere: return kMeshCapsule;
        case kMeshCapsule: return kMeshCylinder;
        case kMeshCylinder: return kMeshPlane;
        case kMeshPlane: return kMeshPyramid;
        case kMeshPyramid: return kMeshCube;
        default: return kMeshCube;
    }
}

void cycleShapeMesh(EditorState& state, int objectIndex) {
    if (!objectAt(state, objectIndex)) return;
    pushUndo(state, "Change shape mesh");
    SceneObject& o = state.objects[size_t(objectIndex)];
    // Works on an object without a shape as well: a hidden cube comes back as a sphere, because
    // the mesh advances in the same step.
    o.hasShape = true;
    o.meshIndex = nextShapeMesh(o.meshIndex);
    o.gravityVelocity = 0.0f;
    setStatus(state, "Shape mesh zmenen na: " + meshNameOf(state, o.meshIndex));
}

// Zero means no match. A substring scores 100 less its position, capped at 80, so between 20 and
// 100: "sphere" starts at 29 in the Shape row and scores 71. Empty text gives each row 1. The
// query must already be lower case, as the row text is lowered here.
int componentMatchScore(const ComponentCatalogRow& row, const std::string& q) {
    if (q.empty()) return 1;
    const std::string h = toLowerText(std::string(row.name) + " " + row.keywords);
    if (q.size() <= h.size()) {
        const size_t p = h.find(q);
        if (p != std::string::npos) return 100 - int(std::min<size_t>(p, 80));
    }
    // Otherwise the letters of q may lie scattered, provided they come in order. "rgd" is found
    // that way in "rigidbody" and scores 3 + 20 = 23; one letter left over gives 0.
    size_t k = 0;
    for (char c : h)
        if (k < q.size() && c == q[k]) ++k;
    return k == q.size() ? int(q.size()) + 20 : 0;
}

std::vector<ComponentCatalogRow> searchComponents(const std::string& text) {
    const std::string q = toLowerText(text);
    struct Scored {
        ComponentCatalogRow row;
        int score;
    };
    std::vector<Scored> kept;
    for (const ComponentCatalogRow& row : componentCatalog()) {
        const int score = componentMatchScore(row, q);
        if (score > 0) kept.push_back({row, score});
    }
    // Stability keeps catalogue order among equal scores, so empty text yields the first three
    // rows: Rigidbody, Shape and Color.
    std::stable_sort(kept.begin(), kept.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<ComponentCatalogRow> result;
    for (size_t i = 0; i < kept.size() && i < 3; ++i) result.push_back(kept[i].row);
    return result;
}
