/*
 * Creates, deletes, duplicates and pastes whole scene objects. The creators fill a local
 * SceneObject and append it, so existing indices stay valid, while deletion compacts the list and
 * must renumber parents and selection. Checks that can refuse a command come before pushUndo, so a
 * refused command leaves no undo step behind.
 */
#include "scene/object_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/obj_loader.h"
#include "core/paths.h"
#include "render/math3d.h"
#include "scene/undo.h"

namespace {

// Pads to at least two digits: 7 gives "07", 123 stays "123". The number is an object count, not a
// unique id, so a name can come up again after a deletion.
std::string numberedName(const char* prefix, size_t n) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02zu", n);
    return std::string(prefix) + digits;
}

// Appends the object, selects it and reports.
void appendAndSelect(EditorState& state, SceneObject object, const char* message) {
    // Appending may reallocate the list, so references and pointers to scene objects taken earlier
    // must not be used after this call.
    state.objects.push_back(std::move(object));
    state.selectedObject = int(state.objects.size()) - 1;
    setStatus(state, message);
}

}  // namespace

// The result is a scene position, not an offset from a parent, which is why addModelObject uses it
// only for roots.
Vec3 placementAhead(const EditorState& state, float distance) {
    return state.camera.position + forwardVector(state.camera.yaw, state.camera.pitch) * distance;
}

void addCubeObject(EditorState& state) {
    pushUndo(state, "Add cube");
    const size_t n = state.objects.size();
    SceneObject o;
    o.name = numberedName("GameObject_", n);
    // The count spaces successive cubes out in depth: with 5 objects present the new one lands at
    // z = 3 + 0.4 * 5 = 5.
    o.position = {0.0f, 0.0f, 3.0f + 0.4f * float(n)};
    o.scale = {0.75f, 0.75f, 0.75f};
    o.meshIndex = kMeshCube;
    appendAndSelect(state, std::move(o), "Pridan novy GameObject s Cube mesh rendererem.");
}

void addChildObject(EditorState& state, int parent) {
    // Falls back before pushUndo, since addCubeObject records its own step; pushing first would
    // leave two steps for one command.
    if (!isValidObjectIndex(state, parent)) {
        addCubeObject(state);
        return;
    }
    pushUndo(state, "Add child");
    SceneObject o;
    o.name = numberedName("Child_", state.objects.size());
    o.position = {0.7f, 0.0f, 0.7f};
    o.scale = {0.55f, 0.55f, 0.55f};
    o.meshIndex = kMeshCube;
    o.parentIndex = parent;
    appendAndSelect(state, std::move(o), "Pridan child object s lokalni pozici pod vybrany objekt.");
}

void addEntityObject(EditorState& state) {
    pushUndo(state, "Add entity");
    const size_t n = state.objects.size();
    SceneObject o;
    o.name = numberedName("Entity_", n);
    o.position = {-1.0f, 0.0f, 3.0f + 0.35f * float(n)};
    o.meshIndex = -1;
    o.isEntity = true;
    appendAndSelect(state, std::move(o), "Pridana Entity jako bodovy marker.");
}

void addCameraObject(EditorState& state) {
    pushUndo(state, "Add camera");
    SceneObject o;
    o.name = numberedName("Camera_", state.objects.size());
    o.position = placementAhead(state, 4.0f);
    o.meshIndex = -1;
    o.isCamera = true;
    appendAndSelect(state, std::move(o), "Pridan kamerovy objekt do Hierarchy.");
}

void addLightObject(EditorState& state) {
    pushUndo(state, "Add light");
    SceneObject o;
    o.name = numberedName("Light_", state.objects.size());
    o.position = placementAhead(state, 3.5f);
    o.rotation = {-0.7f, 0.4f, 0.0f};
    o.meshIndex = -1;
    o.isLight = true;
    appendAndSelect(state, std::move(o), "Pridan Light objekt: funguje jako slunce pro scenu.");
}

void addPlaneObject(EditorState& state) {
    pushUndo(state, "Add plane");
    SceneObject o;
    o.name = numberedName("Plane_", state.objects.size());
    o.position = placementAhead(state, 4.0f);
    o.scale = {2.0f, 1.0f, 2.0f};
    o.meshIndex = kMeshPlane;
    appendAndSelect(state, std::move(o), "Pridan Plane objekt.");
}

void addTextObject(EditorState& state) {
    pushUndo(state, "Add text");
    SceneObject o;
    o.name = numberedName("Text_", state.objects.size());
    o.position = placementAhead(state, 3.5f);
    o.meshIndex = -1;
    o.isText = true;
    // Text objects carry neither mesh nor shape. parseObjectFields forces the same pair when it
    // reads one back, so both places have to agree.
    o.hasShape = false;
    o.text = "Text";
    o.textSize = 18.0f;
    appendAndSelect(state, std::move(o), "Pridan Text objekt. V Inspectoru upravis vlastnost Text.");
}

int addModelObject(EditorState& state, const FileEntry& entry, int parent) {
    if (entry.kind != kFileModel) return -1;
    // Loading comes before pushUndo so that a model that fails to load adds no undo step.
    const int mesh = loadModelMesh(state, entry);
    if (mesh < 0) return -1;  // the loader has set its message
    pushUndo(state, "Add model object");
    SceneObject o;
    o.name = stemOf(entry.name);
    o.meshIndex = mesh;
    if (isValidObjectIndex(state, parent)) {
        o.parentIndex = parent;
        o.position = {0.7f, 0.0f, 0.7f};
    } else {
        o.position = placementAhead(state, 4.0f);
    }
    // The name is copied out because o is moved from on the next line, and the status text still
    // needs it.
    const std::string name = o.name;
    state.objects.push_back(std::move(o));
    state.selectedObject = int(state.objects.size()) - 1;
    setStatus(state, "OBJ model pridan jako objekt se Shape mesh: " + name);
    return state.selectedObject;
}

void deleteSelectedObject(EditorState& state) {
    const int n = int(state.objects.size());
    const int s = state.selectedObject;
    if (s < 0 || s >= n) return;
    if (state.editorMode != kModePrefab && (s == 0 || s == 1)) {
        setStatus(state, "Game Camera a Directional Light jsou chranene editorove objekty.");
        return;
    }
    pushUndo(state, "Delete object");

    // Marking runs over the complete, unmoved list, because parentIndex values are positions in
    // it. Only once every mark is set may objects be moved out.
    std::vector<bool> removed(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        if (i == s) {
            removed[size_t(i)] = true;
            continue;
        }
        // Climbs from the parent towards the root, looking for s. With 3 parented to 2 and 4 to 3,
        // deleting 2 marks 3 at the first step and 4 at the second.
        int p = state.objects[size_t(i)].parentIndex;
        // Bounded: a forest has chains shorter than n, a cycle is cut off.
        for (int steps = 0; p >= 0 && p < n && steps < n; ++steps) {
            if (p == s) {
                removed[size_t(i)] = true;
                break;
            }
            p = state.objects[size_t(p)].parentIndex;
        }
    }

    // Maps old positions to new ones, with -1 for removed objects. Deleting 2, 3 and 4 out of six
    // gives 0, 1, -1, -1, -1, 2, so a child of old object 5 becomes a child of 2.
    std::vector<int> newIndex(size_t(n), -1);
    std::vector<SceneObject> kept;
    kept.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (removed[size_t(i)]) continue;
        newIndex[size_t(i)] = int(kept.size());
        kept.push_back(std::move(state.objects[size_t(i)]));
    }
    for (SceneObject& o : kept) {
        const int p = o.parentIndex;
        // p is still an old position, so it is tested against the old count n, not the size of
        // kept. A parent outside that range turns the object into a root.
        o.parentIndex = p >= 0 && p < n ? newIndex[size_t(p)] : -1;
    }
    state.objects = std::move(kept);
    // Selection stays at the same position, where the next kept object has moved up, or goes to
    // the last one. Deleting 4 and its child 5 out of six leaves four objects and selects min(4,
    // 3) = 3.
    state.selectedObject = state.objects.empty() ? -1 : std::min(s, int(state.objects.size()) - 1);
    setStatus(state, "Vybrany objekt byl smazan.");
}

void duplicateSelectedObject(EditorState& state) {
    if (!isValidObjectIndex(state, state.selectedObject)) return;
    pushUndo(state, "Duplicate object");
    // Works on a separate copy, as the append could invalidate a reference to the original.
    // Children are not duplicated, and motion values carry over, unlike in pasteObject.
    SceneObject copy = state.objects[size_t(state.selectedObject)];
    copy.name += "_Copy";
    copy.position.x += 0.6f;
    copy.position.z += 0.6f;
    appendAndSelect(state, std::move(copy), "Objekt byl duplikovan.");
}

void copySelectedObject(EditorState& state) {
    const SceneObject* selected = selectedObjectPtr(state);
    if (!selected) {
        setStatus(state, "Ctrl+C: neni vybrany objekt.");
        return;
    }
    // Holds the object by value, so editing or deleting the original later doesn't change what is
    // pasted. The scene itself is unchanged, hence no undo step.
    state.clipboardObject = *selected;
    state.clipboardFull = true;
    setStatus(state, "Ctrl+C: objekt zkopirovan: " + selected->name);
}

void pasteObject(EditorState& state) {
    if (!state.clipboardFull) {
        setStatus(state, "Ctrl+V: schranky objektu je prazdna.");
        return;
    }
    pushUndo(state, "Paste object");
    // The clipboard is left as it was, so pasting twice gives two objects with the same name and
    // position, not "_Paste_Paste".
    SceneObject copy = state.clipboardObject;
    copy.name += "_Paste";
    // The list may have shrunk since the copy: a stored parent of 7 with only five objects left
    // makes the pasted object a root.
    if (!isValidObjectIndex(state, copy.parentIndex)) copy.parentIndex = -1;
    copy.position.x += 0.6f;
    copy.position.z += 0.6f;
    copy.gravityVelocity = 0.0f;
    copy.velocity = Vec3{0, 0, 0};
    appendAndSelect(state, std::move(copy), "Ctrl+V: objekt vlozen do sceny.");
}
