/*
 * Runs one frame of walking, collecting or spawning for the object at a given index, editing
 * state.objects in place. Collector and spawner both recognise instances through isPrefabInstance,
 * which rejects inactive objects. Collecting an instance hides it, so it stops counting as lying
 * on the spawner and a later spawner step can make another. Spawning appends to state.objects,
 * which can move its storage, so no reference into that vector may be kept across a spawn.
 */
#include "play/behaviours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/paths.h"
#include "platform/platform.h"
#include "play/simulation.h"
#include "render/math3d.h"
#include "scene/prefab_file.h"

namespace {

constexpr float kWalkSpeed = 4.0f;       // units per second, also the rigidbody's top speed
constexpr float kPush = 22.0f;           // the rigidbody's acceleration at mass 1
constexpr float kMinimumMass = 0.1f;
// Compared with the length of the summed key directions, so opposite keys that cancel count as
// standing still.
constexpr float kMoveThreshold = 0.0001f;
constexpr float kTouchMargin = 0.08f;    // a collector reaches this far beyond its box
constexpr float kSpawnClearance = 0.1f;  // an instance this close to the spawner counts as lying on it
constexpr float kSpawnLift = 0.04f;      // a spawned instance's lowest point above the spawner's top

bool keyHeld(const EditorState& state, char key) { return state.keyDown[size_t(vk::letter(key))]; }

bool touches(const AABB& collector, const AABB& other) {
    return boxesOverlap(grownBox(collector, kTouchMargin), other);
}

// A plain substring test on the lowered text: "HighScore2" matches, and so does "underscore".
bool mentionsScore(const std::string& text) {
    const std::string lower = toLowerText(text);
    return lower.find("score") != std::string::npos || lower.find("skore") != std::string::npos;
}

// Hiding comes before the text update because updateScoreText skips inactive objects: if the
// collected subtree holds the score text itself, another Text object shows the new score.
void collect(EditorState& state, int index, const std::string& message) {
    setActiveRecursive(state, index, false);
    state.score += 1;
    updateScoreText(state);
    setStatus(state, message);
}

// The top of the prefab instance that j belongs to: up the parent links for
// as long as they lead to instances of the same prefab, at most once per
// object so that a parent cycle ends.
int instanceTop(const EditorState& state, int j, const std::string& prefab) {
    const int n = int(state.objects.size());
    // For example, a touched "Coin_2" whose parent is "Coin" climbs to "Coin", and stops there if
    // the next parent is a plain group.
    for (int steps = 0; steps < n; ++steps) {
        const int parent = state.objects[size_t(j)].parentIndex;
        if (!isValidObjectIndex(state, parent) || !isPrefabInstance(state.objects[size_t(parent)], prefab)) break;
        j = parent;
    }
    return j;
}

// The spawner's prefab: its own when that exists, else the first prefab of
// the Files list that exists, which becomes its own. Empty when there is none.
std::string spawnerPrefab(EditorState& state, int k) {
    const std::string& own = state.objects[size_t(k)].spawnerPrefabPath;
    if (!own.empty() && pathExists(own)) return own;
    for (const FileEntry& entry : state.fileEntries) {
        if (entry.kind == kFilePrefab && pathExists(entry.path)) {
            // This overwrites the string that own refers to, so own must not be read past this
            // point.
            state.objects[size_t(k)].spawnerPrefabPath = entry.path;
            return entry.path;
        }
    }
    return {};
}

}  // namespace

void playerControllerStep(EditorState& state, int k, float dt) {
    if (!isValidObjectIndex(state, k) || !state.objects[size_t(k)].active) return;
    SceneObject& object = state.objects[size_t(k)];
    const float yaw = object.rotation.y;
    // At yaw 0 forward is +Z and right is +X; at a quarter turn forward is +X and right is -Z.
    const Vec3 forward = normalize(Vec3{std::sin(yaw), 0.0f, std::cos(yaw)});
    const Vec3 right = normalize(Vec3{std::cos(yaw), 0.0f, -std::sin(yaw)});
    Vec3 m{0, 0, 0};
    if (keyHeld(state, 'W')) m = m + forward;
    if (keyHeld(state, 'S')) m = m - forward;
    if (keyHeld(state, 'D')) m = m + right;
    if (keyHeld(state, 'A')) m = m - right;
    const bool moving = length(m) > kMoveThreshold;
    // W and D together sum to a length of about 1.41; normalising keeps a diagonal walk no faster
    // than a straight one. The result is used only when moving is true.
    const Vec3 direction = normalize(m);

    if (!object.hasRigidbody) {
        if (moving) moveWithCollision(state, k, direction * kWalkSpeed * dt);
        return;
    }
    Vec3& v = object.velocity;
    if (moving) {
        // Mass 2 gives 11 units per second squared. The floor on mass caps the push at 220 and
        // keeps a zero mass from dividing by zero.
        const float a = kPush / std::max(object.mass, kMinimumMass);
        v.x = v.x + direction.x * a * dt;
        v.z = v.z + direction.z * a * dt;
    }
    // Applied with or without keys, so a released object coasts to rest, or keeps gliding at drag
    // 0. Drag 5 with dt 0.02 keeps 0.9 of the speed; the floor at 0 stops a frame longer than 0.2
    // s from reversing it.
    const float f = std::max(1.0f - dt * std::clamp(object.drag, 0.0f, 5.0f), 0.0f);
    v.x = v.x * f;
    v.z = v.z * f;
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    // Scales both parts alike so the heading stays: at speed 5, s is 0.8. Only horizontal speed is
    // limited; v.y is left alone.
    if (speed > kWalkSpeed) {
        const float s = kWalkSpeed / speed;
        v.x = v.x * s;
        v.z = v.z * s;
    }
    moveWithCollision(state, k, Vec3{v.x * dt, 0.0f, v.z * dt});
}

void collectOnTouchStep(EditorState& state, int k) {
    if (!isValidObjectIndex(state, k) || !state.objects[size_t(k)].active) return;
    const AABB reach = objectBounds(state, k);
    const std::string prefab = state.objects[size_t(k)].collectPrefabPath;
    if (!prefab.empty() && pathExists(prefab)) {
        for (size_t j = 0; j < state.objects.size(); ++j) {
            if (int(j) == k || !isPrefabInstance(state.objects[j], prefab)) continue;
            if (!touches(reach, objectBounds(state, int(j)))) continue;
            collect(state, instanceTop(state, int(j), prefab),
                    "CollectOnTouch: score +1, sebran prefab " + fileNameOf(prefab));
            return;
        }
        // An existing prefab decides alone: even when nothing was touched, the target name is not
        // tried.
        return;
    }
    const std::string target = state.objects[size_t(k)].collectTargetName;
    if (target.empty()) return;
    // Only the first object of that name is considered. Once it is inactive, later objects sharing
    // the name are not tried.
    const auto found = std::find_if(state.objects.begin(), state.objects.end(),
                                    [&](const SceneObject& o) { return o.name == target; });
    const int j = int(found - state.objects.begin());
    if (found == state.objects.end() || j == k || !found->active) return;
    if (touches(reach, objectBounds(state, j))) collect(state, j, "CollectOnTouch: score +1, sebran objekt " + target);
}

void planePrefabSpawnerStep(EditorState& state, int k) {
    if (!isValidObjectIndex(state, k)) return;
    if (!state.objects[size_t(k)].active || !state.objects[size_t(k)].hasShape) return;
    const std::string prefab = spawnerPrefab(state, k);
    if (prefab.empty()) {
        setStatus(state, "PlanePrefabSpawner: v Files neni zadny .prefab.");
        return;
    }
    const AABB plane = objectBounds(state, k);
    // One overlapping part of an instance is enough to hold back the spawn.
    const AABB around = grownBox(plane, kSpawnClearance);
    for (size_t j = 0; j < state.objects.size(); ++j) {
        if (int(j) == k || !isPrefabInstance(state.objects[j], prefab)) continue;
        if (boxesOverlap(objectBounds(state, int(j)), around)) return;
    }
    // The top 24 bits of each draw, as a fraction of 0 .. 1, across the box.
    const uint32_t r1 = nextRandom(state);
    // A float holds 24 bits exactly, so the fraction reaches both 0 and 1. On a box from -5 to 5,
    // a draw of 0x80000000 lands almost exactly at 0.
    const float x = float(r1 >> 8) / 16777215.0f * (plane.max.x - plane.min.x) + plane.min.x;
    const uint32_t r2 = nextRandom(state);
    const float z = float(r2 >> 8) / 16777215.0f * (plane.max.z - plane.min.z) + plane.min.z;
    // The lift is smaller than kSpawnClearance, so an instance resting where it was spawned is
    // found by the next step's overlap test and no second one appears.
    const float y = plane.max.y + kSpawnLift;
    const std::string name = fileNameOf(prefab);
    if (spawnPrefab(state, prefab, name, Vec3{x, y, z})) setStatus(state, "PlanePrefabSpawner: spawned " + name);
}

bool isPrefabInstance(const SceneObject& object, const std::string& prefabPath) {
    if (!object.active) return false;
    if (!object.sourcePrefabPath.empty() && !prefabPath.empty() &&
        fullPath(object.sourcePrefabPath) == fullPath(prefabPath))
        return true;
    // The name test also applies when the source path differs. For "Coin.prefab", "Coin" and
    // "Coin_3" match but "Coins" does not.
    const std::string stem = stemOf(fileNameOf(prefabPath));
    if (stem.empty()) return false;
    return object.name == stem || object.name.starts_with(stem + "_");
}

void setActiveRecursive(EditorState& state, int index, bool value) {
    if (!isValidObjectIndex(state, index)) return;
    const size_t n = state.objects.size();
    // Children of every object, grouped by parent (counting sort), so the walk
    // costs one pass however the tree is shaped.
    std::vector<size_t> first(n + 1, 0);
    // Counts go one slot up so that the running sum turns first[p] to first[p + 1] into p's range.
    // Parents -1, 0, 0, 1 give first = 0, 2, 3, 3, 3 and children = 1, 2, 3. Parents out of range
    // are ignored.
    for (const SceneObject& o : state.objects)
        if (o.parentIndex >= 0 && size_t(o.parentIndex) < n) ++first[size_t(o.parentIndex) + 1];
    for (size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    std::vector<size_t> children(first[n]);
    // A moving copy of the range starts; first must stay intact for the walk below.
    std::vector<size_t> fill(first.begin(), first.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const int p = state.objects[i].parentIndex;
        if (p >= 0 && size_t(p) < n) children[fill[size_t(p)]++] = i;
    }
    std::vector<bool> visited(n, false);
    std::vector<size_t> pending{size_t(index)};
    visited[size_t(index)] = true;
    while (!pending.empty()) {
        const size_t i = pending.back();
        pending.pop_back();
        state.objects[i].active = value;
        for (size_t c = first[i]; c < first[i + 1]; ++c) {
            if (visited[children[c]]) continue;
            // Marked when queued, not when handled, so an object cannot be queued twice.
            visited[children[c]] = true;
            pending.push_back(children[c]);
        }
    }
}

void updateScoreText(EditorState& state) {
    SceneObject* chosen = nullptr;
    for (SceneObject& o : state.objects) {
        if (!o.active || !o.isText) continue;
        if (mentionsScore(o.name) || mentionsScore(o.text)) {
            chosen = &o;
            break;
        }
        // Kept as the fallback while the search goes on for one that mentions the score.
        if (!chosen) chosen = &o;
    }
    if (!chosen) return;
    char text[32];
    std::snprintf(text, sizeof text, "Score: %d", state.score);
    chosen->text = text;
}

bool spawnPrefab(EditorState& state, const std::string& prefabPath, const std::string& name, Vec3 p) {
    std::vector<SceneObject> prefab;
    if (!readPrefabObjects(state, prefabPath, prefab)) {
        setStatus(state, "Prefab se nepodarilo nacist pro spawn.");
        return false;
    }
    const int base = int(state.objects.size());
    const int count = int(prefab.size());
    const std::string stem = stemOf(name);
    std::vector<int> roots;
    for (int i = 0; i < count; ++i) {
        SceneObject object = prefab[size_t(i)];
        if (i == 0 && !stem.empty()) object.name = stem;
        // Parent indices are local to the prefab: with 10 objects already in the scene, parent 2
        // becomes 12. Anything out of range makes the object a root, and only roots are offset by
        // p.
        if (object.parentIndex >= 0 && object.parentIndex < count) {
            object.parentIndex += base;
        } else {
            object.parentIndex = -1;
            object.position = object.position + p;
            roots.push_back(base + i);
        }
        object.gravityVelocity = 0.0f;
        object.velocity = Vec3{0, 0, 0};
        object.sourcePrefabPath = prefabPath;
        state.objects.push_back(std::move(object));
    }
    // The bounds are measured once all parts are in the scene, since objectBounds looks objects up
    // by index. With p.y 1.04 and a lowest point of 0.54, each root rises by 0.5, keeping the
    // roots' heights relative to one another.
    if (!roots.empty()) {
        float minY = objectBounds(state, base).min.y;
        for (int i = base + 1; i < base + count; ++i) minY = std::min(minY, objectBounds(state, i).min.y);
        const float lift = p.y - minY;
        for (int root : roots) state.objects[size_t(root)].position.y += lift;
    }
    return true;
}

uint32_t nextRandom(EditorState& state) {
    // Unsigned arithmetic wraps, giving the modulo. The lowest bit merely alternates in such a
    // sequence, so callers should draw from the high bits.
    state.randomState = state.randomState * 1664525u + 1013904223u;
    return state.randomState;
}
