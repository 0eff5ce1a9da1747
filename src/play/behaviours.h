// The three ready-made behaviours and the score. A behaviour runs for an
// object whose script list names it exactly: PlayerController walks it with
// W/S/A/D, CollectOnTouch picks up prefab instances or a named object it
// touches and counts the score, PlanePrefabSpawner keeps one instance of a
// prefab lying at a random point on its plane. The score is shown by
// rewriting the text of one Text object.
#pragma once

#include <cstdint>
#include <string>

#include "core/editor_state.h"

// Walks the object relative to its own rotation.y at 4 units per second,
// or, with a Rigidbody, accelerates it at 22 / mass up to 4 units per
// second with its drag slowing it; both through moveWithCollision.
void playerControllerStep(EditorState& state, int index, float dt);

// Collects at most one touched object per frame (boxes within 0.08): a
// prefab instance of the collector's prefab, whole from the top of the
// instance down, when that prefab exists; else the object named by its
// target name. A collected object is hidden, the score counts it once.
void collectOnTouchStep(EditorState& state, int index);

// Spawns the prefab at a random point on top of the object's box unless an
// instance already lies there (within 0.1). The prefab is the object's own,
// or the first one in Files, which then becomes its own.
void planePrefabSpawnerStep(EditorState& state, int index);

// An active object from that prefab: by its source path (compared as full
// paths), or by a name equal to the file's stem or beginning with stem + "_".
bool isPrefabInstance(const SceneObject& object, const std::string& prefabPath);

// The object and its descendants become active or inactive. Each object is
// visited at most once, so a parent cycle in a hand-edited file ends.
void setActiveRecursive(EditorState& state, int index, bool value);

// The first active Text object whose name or text mentions the score
// ("score" or "skore" in any letter case), else the first active Text
// object, reads "Score: N".
void updateScoreText(EditorState& state);

// Appends the prefab's objects, its roots moved by p and lifted so the
// lowest point of the instance lies at p.y; every object at rest and
// remembering the prefab. The first object takes the name's stem. False,
// with a message, when the file cannot be read.
bool spawnPrefab(EditorState& state, const std::string& prefabPath, const std::string& name, Vec3 p);

// The next value of the linear congruential sequence (x * 1664525 +
// 1013904223 modulo 2^32), which is also the new randomState.
uint32_t nextRandom(EditorState& state);
