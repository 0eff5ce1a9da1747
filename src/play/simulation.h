// The simulation step of Play mode: every object once per frame, with its
// behaviours, its fall (gravitation or rigidbody) against the solid objects'
// boxes, and its animation. There is no physics world and no fixed step:
// objects move by changes of their positions in `objects`, and collisions
// are resolved against axis-aligned boxes computed on the fly.
//
// Every operation on floats is written out in one order, in single
// precision, and the build never fuses a multiply with an add, so a game
// plays out the same on every run and every machine.
#pragma once

#include "core/editor_state.h"

// An axis-aligned box in world space.
struct AABB {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
};

// No axis of a box is thinner than this, so a flat ground still stops a fall.
constexpr float kMinimumExtent = 0.04f;

// The world box of the object's mesh vertices (with a Shape and a mesh that
// has vertices), else of the corners (+-1, +-1, +-1), under its world matrix;
// an axis thinner than kMinimumExtent becomes its centre +- half of it.
// The unit box at the origin, made thick enough, for an invalid index.
AABB objectBounds(const EditorState& state, int index);

// Both boxes overlap on every axis, touching counted.
bool boxesOverlap(const AABB& a, const AABB& b);
// The box grown by `margin` on every side.
AABB grownBox(const AABB& box, float margin);

// How many pieces a move is split into: ceil of its largest component over
// 0.2, at least 1 and at most 64.
int subStepCount(Vec3 delta);

// Moves the object by delta. Objects without Collision (and entities,
// cameras, lights) simply move; the others move in sub-steps, each along x,
// then y, then z, and are pushed back 0.001 clear of every solid object
// (active, Collision, Shape, a mesh index) they then overlap, in list order;
// the motion on that axis stops. A horizontal move ignores a solid object it
// overlaps vertically by less than 0.05, so objects slide along floors.
// Nothing for an invalid index or an inactive object.
void moveWithCollision(EditorState& state, int index, Vec3 delta);

// One object's step: PlayerController and CollectOnTouch, the fall, the
// animation, then PlanePrefabSpawner. Inactive objects are skipped.
void stepObject(EditorState& state, int index, float dt);

// Every object's step in list order; objects a spawner appends during the
// loop are stepped in the same frame.
void stepSimulation(EditorState& state, float dt);
