/*
 * Carries a pressed file tile through to a drop and applies it to the scene, and lets a Hierarchy
 * drag end on the Inspector as an object reference. The press, the pointer position and the entry
 * index live in the editor state, so a drag spans many calls: the press captures the mouse, moves
 * decide whether it has become a drag, and the release ends the press before acting on the entry.
 * Scene changes made here push their undo step first, then edit the object.
 */
#include "editor/drag_drop.h"

#include <algorithm>
#include <cstdlib>

#include "assets/icons.h"
#include "assets/textures.h"
#include "core/paths.h"
#include "editor/hierarchy.h"
#include "editor/layout.h"
#include "editor/viewport_interaction.h"
#include "platform/platform.h"
#include "render/draw_helpers.h"
#include "scene/object_commands.h"
#include "scene/prefab_file.h"
#include "scene/undo.h"

namespace {

constexpr int kDragDistance = 6;
const char* const kCollect = "CollectOnTouch";
const char* const kSpawner = "PlanePrefabSpawner";

// The index is checked against the current list, since the list can change between press and
// release. The pointer is good only while fileEntries is left alone.
const FileEntry* draggedEntry(const EditorState& state) {
    const int index = state.draggedFileEntry;
    if (index < 0 || index >= int(state.fileEntries.size())) return nullptr;
    return &state.fileEntries[size_t(index)];
}

bool hasScript(const SceneObject& object, const std::string& name) {
    return std::find(object.scripts.begin(), object.scripts.end(), name) != object.scripts.end();
}

// scriptCount is set even when the script was already there, so after this call it matches the
// list.
void ensureScript(SceneObject& object, const std::string& name) {
    if (!hasScript(object, name)) object.scripts.push_back(name);
    object.scriptCount = int(object.scripts.size());
}

// An object counts as a spawner only if it has the spawner script and lacks CollectOnTouch; with
// both, or neither, it becomes a collector. Expects a valid target index.
void assignPrefab(EditorState& state, int target, const FileEntry& entry) {
    const bool spawner = hasScript(state.objects[size_t(target)], kSpawner) &&
                         !hasScript(state.objects[size_t(target)], kCollect);
    pushUndo(state, spawner ? "Assign prefab spawner source" : "Assign CollectOnTouch prefab");
    SceneObject& object = state.objects[size_t(target)];
    ensureScript(object, spawner ? kSpawner : kCollect);
    object.hasCollision = true;
    object.collisionExpanded = true;
    if (spawner) {
        object.hasShape = true;
        object.spawnerPrefabPath = entry.path;
        setStatus(state, "PlanePrefabSpawner prefab nastaven: " + entry.name);
    } else {
        // A collector refers either to a scene object by name or to a prefab by path. Setting one
        // clears the other here, and assignObjectReference does the reverse.
        object.collectTargetName.clear();
        object.collectPrefabPath = entry.path;
        setStatus(state, "CollectOnTouch prefab nastaven: " + entry.name);
    }
}

void attachScript(EditorState& state, int target, const FileEntry& entry) {
    pushUndo(state, "Add script from file");
    SceneObject& object = state.objects[size_t(target)];
    // The script is attached by the stem of its file name, not by its path, and that stem is what
    // the comparison with the two built-in names below sees.
    const std::string name = stemOf(entry.name);
    ensureScript(object, name);
    if (name == kCollect || name == kSpawner) {
        object.hasCollision = true;
        object.collisionExpanded = true;
    }
    setStatus(state, "Script pridan jako vlastnost objektu: " + name);
}

void applyImage(EditorState& state, int target, const FileEntry& entry) {
    // Loaded before the undo step is pushed, so a failed load leaves neither an undo entry nor a
    // half-changed object.
    const int texture = loadTexture(state, entry.path);
    if (texture < 0) return;  // the loader has said why
    pushUndo(state, "Add texture from file");
    SceneObject& object = state.objects[size_t(target)];
    object.hasTexture = true;
    object.textureExpanded = true;
    object.textureIndex = texture;
    object.texturePath = entry.path;
    object.hasShape = true;
    // Only an object with no mesh takes mesh 0; a mesh already chosen is kept.
    if (object.meshIndex == -1) object.meshIndex = 0;
    setStatus(state, "Texture pridana na objekt: " + entry.name);
}

const char* dragHint(int kind) {
    switch (kind) {
        case kFileModel: return "Tahni OBJ model do Scene nebo Hierarchy pro vytvoreni objektu.";
        case kFilePrefab: return "Tahni Prefab do Scene nebo Hierarchy pro vytvoreni instance.";
        case kFileImage: return "Tahni obrazek na objekt v Hierarchy, Inspectoru nebo Scene pro Texture.";
        case kFileScript: return "Tahni script na objekt v Hierarchy, Inspectoru nebo Scene.";
        default: return nullptr;
    }
}

const char* labelPrefix(int kind) {
    switch (kind) {
        case kFileScript: return "Script: ";
        case kFileModel: return "Model: ";
        case kFileImage: return "Texture: ";
        case kFilePrefab: return "Prefab: ";
        default: return "";
    }
}

// The drop of a dragged entry at (x, y), once the press has ended.
void dropEntry(EditorState& state, const FileEntry& entry, int x, int y) {
    int width = 0, height = 0;
    layoutSize(state, width, height);
    const bool inHierarchy = hierarchyPanelRect(state, width, height).contains(x, y);
    // The Hierarchy has priority, so at most one of the two flags is true.
    const bool inInspector = !inHierarchy && inspectorPanelRect(state, width, height).contains(x, y);
    // The Scene view's picking selects what it finds; only the kinds that act
    // on an object ask it.
    auto target = [&]() {
        if (inHierarchy) return hierarchyRowAt(state, y);
        if (inInspector) return state.selectedObject;
        return pickObjectAt(state, x, y);
    };
    switch (entry.kind) {
        case kFileModel:
            addModelObject(state, entry, inHierarchy ? target() : -1);
            return;
        case kFilePrefab: {
            // Over the Scene view t stays -1, so a prefab dropped there never picks or selects an
            // object. With no valid selection, a drop on the Inspector falls through to placing an
            // instance without a row.
            const int t = inHierarchy || inInspector ? target() : -1;
            if (inInspector && isValidObjectIndex(state, t)) {
                state.selectedObject = t;
                assignPrefab(state, t, entry);
            } else {
                instantiatePrefab(state, entry.path, entry.name, inHierarchy ? t : -1);
            }
            return;
        }
        case kFileScript:
        case kFileImage: {
            // Called once and kept, because picking in the Scene view changes the selection.
            const int t = target();
            const bool script = entry.kind == kFileScript;
            if (!isValidObjectIndex(state, t)) {
                setStatus(state, script ? "Script nebyl pusten na objekt." : "Texture nebyla pustena na objekt.");
                return;
            }
            state.selectedObject = t;
            if (script) attachScript(state, t, entry);
            else applyImage(state, t, entry);
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Nothing is dragged yet: the press point is kept so that later moves can be measured against it,
// and capture keeps those moves coming when the pointer leaves the window.
void startFilePress(EditorState& state, int entry, int x, int y) {
    state.filePressed = true;
    state.fileDragging = false;
    state.draggedFileEntry = entry;
    state.filePressX = x;
    state.filePressY = y;
    state.mouseX = x;
    state.mouseY = y;
    platformCaptureMouse(true);
}

void updateFileDrag(EditorState& state, int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    if (state.fileDragging || !state.filePressed) return;
    // The distance is the sum of both axes: a move of (3, 2) gives 5 and is still a press, (3, 3)
    // gives 6 and starts the drag. Once started, moving back does not undo it.
    if (std::abs(x - state.filePressX) + std::abs(y - state.filePressY) < kDragDistance) return;
    state.fileDragging = true;
    state.createMenuOpen = false;
    state.objectMenuOpen = false;
    state.projectMenuOpen = false;
    state.filesCreateMenuOpen = false;
    state.fileItemMenuOpen = false;
    const FileEntry* entry = draggedEntry(state);
    if (const char* hint = entry ? dragHint(entry->kind) : nullptr) setStatus(state, hint);
}

void cancelFilePress(EditorState& state) {
    const bool active = state.filePressed || state.fileDragging;
    state.filePressed = false;
    state.fileDragging = false;
    state.draggedFileEntry = -1;
    // Released only if a press or drag was active, so a call made as a precaution, as on a double
    // click, cannot end a capture held by another interaction.
    if (active) platformCaptureMouse(false);
}

bool dropFile(EditorState& state, int x, int y) {
    if (!state.filePressed && !state.fileDragging) return false;
    // The release point counts as a last move, so a fast drag with no move message in between is
    // still recognised.
    updateFileDrag(state, x, y);
    const bool dragged = state.fileDragging;
    const FileEntry* found = draggedEntry(state);
    // Copied before the cancel, which resets the index, and kept by value so that the drop does
    // not depend on the file list staying unchanged.
    const FileEntry entry = found ? *found : FileEntry{};
    cancelFilePress(state);
    if (dragged && found) dropEntry(state, entry, x, y);
    // A plain click on a tile also returns true: the release belonged to the Files view even
    // though nothing was dropped.
    return true;
}

// Must run before cancelHierarchyPress, which clears the pressed object and the selection at press
// that are read here.
bool assignObjectReference(EditorState& state, int x, int y) {
    if (!state.hierarchyDragging) return false;
    int width = 0, height = 0;
    layoutSize(state, width, height);
    const int left = inspectorPanelLeft(state, width);
    if (x < left || x >= width || y < 42 || y >= bottomPanelTop(state, height)) return false;
    // The object selected when the press began receives the reference; the current selection
    // serves only when that index is no longer valid.
    const int target = isValidObjectIndex(state, state.hierarchySelectionAtPress) ? state.hierarchySelectionAtPress
                                                                                   : state.selectedObject;
    const int source = state.hierarchyPressedObject;
    if (!isValidObjectIndex(state, target) || !isValidObjectIndex(state, source) || target == source) {
        setStatus(state, "Vyber objekt 1, potom pretahni objekt 2 z Hierarchy do Inspectoru.");
        // The release is still taken, so hierarchyRelease does not go on to reorder the list.
        return true;
    }
    pushUndo(state, "Assign object reference");
    SceneObject& object = state.objects[size_t(target)];
    ensureScript(object, kCollect);
    object.hasCollision = true;
    object.collisionExpanded = true;
    // Stored as a name, not an index, because reordering the Hierarchy changes indices.
    object.collectTargetName = state.objects[size_t(source)].name;
    object.collectPrefabPath.clear();
    state.selectedObject = target;
    setStatus(state, "Inspector Target nastaven: " + object.name + " -> " + state.objects[size_t(source)].name);
    return true;
}

Rect fileDragLabelRect(const EditorState& state) {
    // The label sits 12 pixels off the pointer. In a frame 800 wide, x stops at 590 and the label
    // ends at 790. The inner max keeps the upper bound from going below 0 in a very small window,
    // as clamp requires.
    const int x = std::clamp(state.mouseX + 12, 0, std::max(state.frame.width - 210, 0));
    const int y = std::clamp(state.mouseY + 12, 0, std::max(state.frame.height - 42, 0));
    return Rect{x, y, x + 200, y + 34};
}

void drawFileDragLabel(EditorState& state) {
    const FileEntry* entry = draggedEntry(state);
    if (!state.fileDragging || !entry) return;
    FrameBuffer& fb = state.frame;
    const Rect r = fileDragLabelRect(state);
    drawBevelPanel(fb, r, 0x3A3026, 0xFFAA69);
    if (const Icon* icon = iconForKind(state, entry->kind)) drawImageAt(fb, *icon, r.left + 8, r.top + 7, 20);
    drawText(fb, r.left + 34, r.top + 9, labelPrefix(entry->kind) + entry->name, 0xE8EEF4, 13, 600);
}
