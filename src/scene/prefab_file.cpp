/*
 * Turns object trees into prefab text and back. Both writers work on copies, put them at rest,
 * limit parent indices to the written list and hand them to one shared routine. Reading fills a
 * list of the caller's, and placing appends that list to the scene with its parent indices shifted
 * by the old object count. Only placing changes the scene's objects, and only after the read has
 * succeeded.
 */
#include "scene/prefab_file.h"

#include <utility>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "scene/object_commands.h"
#include "scene/object_line.h"
#include "scene/scene_file.h"
#include "scene/undo.h"

namespace {

// What a prefab file never stores: motion and the link to a source prefab.
void atRestWithoutSource(SceneObject& object) {
    object.gravityVelocity = 0.0f;
    object.velocity = Vec3{0, 0, 0};
    object.sourcePrefabPath.clear();
}

// A path without a folder part skips the folder step. Otherwise the folder must exist or be made
// inside within, or nothing is written.
bool writePrefabLines(const EditorState& state, const std::string& path, const std::vector<SceneObject>& objects,
                      const std::string& within) {
    const std::string folder = parentPath(path);
    if (!folder.empty() && !ensureFolderWithin(within, folder)) return false;
    return writeFileWithin(within, path, objectFileBytes(state, {kPrefabHeader}, objects));
}

}  // namespace

std::vector<int> collectSubtree(const EditorState& state, int index) {
    const int n = int(state.objects.size());
    std::vector<int> order;
    if (index < 0 || index >= n) return order;

    // One pass inverts the parent links, so the walk needn't search the whole scene for each
    // object's children. Ascending i keeps siblings in scene order.
    std::vector<std::vector<int>> children(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int p = state.objects[size_t(i)].parentIndex;
        if (p >= 0 && p < n) children[size_t(p)].push_back(i);
    }
    // Iterative pre-order walk: a deep chain cannot exhaust the call stack and
    // the visited marks stop a cycle.
    std::vector<bool> visited(size_t(n), false);
    std::vector<std::pair<int, size_t>> stack;  // object, next child to visit
    visited[size_t(index)] = true;
    order.push_back(index);
    stack.emplace_back(index, 0);
    while (!stack.empty()) {
        // These references point into the stack's last element, and emplace_back below may move
        // the elements. The child is therefore fetched and next advanced first, and neither name
        // is used after the push. With 1 and 2 under 0 and 3 under 1, the walk from 0 gives 0, 1,
        // 3, 2.
        auto& [node, next] = stack.back();
        const std::vector<int>& kids = children[size_t(node)];
        if (next >= kids.size()) {
            stack.pop_back();
            continue;
        }
        const int child = kids[next++];
        if (visited[size_t(child)]) continue;
        visited[size_t(child)] = true;
        order.push_back(child);
        stack.emplace_back(child, 0);
    }
    return order;
}

bool writeSelectionAsPrefab(const EditorState& state, const std::string& path, const std::string& within) {
    if (!isValidObjectIndex(state, state.selectedObject)) return false;
    const std::vector<int> subtree = collectSubtree(state, state.selectedObject);
    // The inverse of subtree, from scene index to place in the file. For a subtree 4, 7, 5, an
    // object whose parent is 7 is stored with parent 1. Every object after the root was reached
    // through its parent, so that parent already has a smaller place.
    std::vector<int> positionOf(state.objects.size(), -1);
    for (size_t k = 0; k < subtree.size(); ++k) positionOf[size_t(subtree[k])] = int(k);

    std::vector<SceneObject> objects;
    objects.reserve(subtree.size());
    for (size_t k = 0; k < subtree.size(); ++k) {
        SceneObject copy = state.objects[size_t(subtree[k])];
        const int p = copy.parentIndex;
        // The root never has a parent in the file, even when a cycle in the
        // scene put its parent inside the subtree.
        copy.parentIndex = k > 0 && isValidObjectIndex(state, p) ? positionOf[size_t(p)] : -1;
        atRestWithoutSource(copy);
        objects.push_back(std::move(copy));
    }
    return writePrefabLines(state, path, objects, within);
}

bool writePrefabObjects(const EditorState& state, const std::string& path, const std::vector<SceneObject>& objects,
                        const std::string& within) {
    // The caller's objects keep their motion and prefab link; only the copies lose them.
    std::vector<SceneObject> copies = objects;
    const int n = int(copies.size());
    for (SceneObject& copy : copies) {
        if (copy.parentIndex < 0 || copy.parentIndex >= n) copy.parentIndex = -1;
        atRestWithoutSource(copy);
    }
    return writePrefabLines(state, path, copies, within);
}

bool readPrefabObjects(EditorState& state, const std::string& path, std::vector<SceneObject>& out) {
    out.clear();
    std::string bytes;
    if (!readObjectFileBytes(path, bytes)) return false;
    const bool parsed = readWithoutThrowing([&] {
        parseObjectLines(state, bytes, out);
        return true;
    });
    // An interrupted parse may leave objects in out, and they would otherwise count as a
    // successful read.
    if (!parsed) out.clear();
    return !out.empty();
}

int instantiatePrefab(EditorState& state, const std::string& path, const std::string& displayName, int parent) {
    std::vector<SceneObject> prefab;
    if (!readPrefabObjects(state, path, prefab)) {
        setStatus(state, "Prefab se nepodarilo nacist.");
        return -1;
    }
    // Comes after the read, so a failed one adds no undo step, and before the first push_back, so
    // the step holds the scene without the prefab.
    pushUndo(state, "Instantiate prefab");
    // Taken before anything is appended, so prefab object k lands at base + k. With 12 objects in
    // the scene, a stored parent 2 becomes 14.
    const int base = int(state.objects.size());
    const int count = int(prefab.size());
    const bool underParent = parent >= 0 && parent < base;
    const Vec3 spawn = parent < 0 ? placementAhead(state, 4.0f) : Vec3{0, 0, 0};

    for (int k = 0; k < count; ++k) {
        SceneObject o = std::move(prefab[size_t(k)]);
        if (k == 0) {
            const std::string stem = stemOf(displayName);
            o.name = stem.empty() ? o.name + "_Prefab" : stem;
            o.parentIndex = underParent ? parent : -1;
            o.position = underParent ? Vec3{0, 0, 0} : spawn;
        } else {
            // Only a parent inside the prefab moves with it; anything else
            // (a stale or negative index) must not land on a scene object.
            const int p = o.parentIndex;
            o.parentIndex = p >= 0 && p < count ? p + base : -1;
        }
        o.gravityVelocity = 0.0f;
        o.velocity = Vec3{0, 0, 0};
        o.sourcePrefabPath = path;
        state.objects.push_back(std::move(o));
    }
    state.selectedObject = base;
    setStatus(state, "Prefab vlozen do sceny: " + displayName);
    return base;
}
