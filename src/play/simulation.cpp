/*
 * Plays one frame of a game by walking the object list. Each object runs its behaviours, then its
 * fall, then its animation. The fall turns gravity into a speed and hands the distance to
 * moveWithCollision, which cuts it into pieces that axisMove applies and corrects against the
 * solid boxes. Positions and velocities are changed in place, so an object later in the list meets
 * the earlier ones where they stand after their own step.
 */
#include "play/simulation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "play/behaviours.h"
#include "render/math3d.h"

namespace {

// Sub-steps are at most this long along the largest component of a move.
constexpr float kSubStepLength = 0.2f;
// Together with the length above this covers moves up to 12.8; a longer move is still cut into 64
// pieces, each then longer than 0.2.
constexpr int kMaxSubSteps = 64;
// The gap left between an object and what it was pushed out of.
constexpr float kSkin = 0.001f;
// A horizontal move ignores a collider it overlaps vertically by less.
constexpr float kFloorTolerance = 0.05f;

enum Axis { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

float& axisOf(Vec3& v, int axis) { return axis == kAxisX ? v.x : axis == kAxisY ? v.y : v.z; }
float axisOf(const Vec3& v, int axis) { return axis == kAxisX ? v.x : axis == kAxisY ? v.y : v.z; }

void includePoint(AABB& box, Vec3 p) {
    box.min = Vec3{std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = Vec3{std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

// The centre stays where it was: a flat ground with lo = hi = 0 becomes -0.02 to 0.02.
void thickenAxis(float& lo, float& hi) {
    if (hi - lo < kMinimumExtent) {
        const float centre = (lo + hi) * 0.5f;
        lo = centre - kMinimumExtent * 0.5f;
        hi = centre + kMinimumExtent * 0.5f;
    }
}

bool isSolid(const SceneObject& object) {
    return object.active && object.hasCollision && object.hasShape && object.meshIndex >= 0;
}

bool isMarker(const SceneObject& object) { return object.isEntity || object.isCamera || object.isLight; }

bool listsBehaviour(const SceneObject& object, std::string_view name) {
    return std::find(object.scripts.begin(), object.scripts.end(), name) != object.scripts.end();
}

// One piece of a move along one axis, then every solid object it overlaps
// pushes it back out along that axis, in list order.
void axisMove(EditorState& state, int index, int axis, float d) {
    // Without motion on this axis there is no direction to push back in, so an overlap that exists
    // already is left alone.
    if (d == 0.0f) return;
    axisOf(state.objects[size_t(index)].position, axis) += d;
    // Measured once, after the move. Each push below shifts this box together with the position,
    // so the next solid object is tested against the corrected place.
    AABB a = objectBounds(state, index);
    for (size_t j = 0; j < state.objects.size(); ++j) {
        if (int(j) == index || !isSolid(state.objects[j])) continue;
        const AABB b = objectBounds(state, int(j));
        if (!boxesOverlap(a, b)) continue;
        if (axis != kAxisY) {
            // An object sunk 0.02 into the floor overlaps it on x and z as well. Without this test
            // a sideways move would throw it out to the floor's edge.
            const float overlapY = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
            if (overlapY < kFloorTolerance) continue;
        }
        // Moving towards +x with a.max.x = 2.3 into a box with b.min.x = 2.0 gives 2.0 - 2.3 -
        // 0.001 = -0.301, so the object ends at 1.999.
        const float push = d > 0.0f ? axisOf(b.min, axis) - axisOf(a.max, axis) - kSkin
                                    : axisOf(b.max, axis) - axisOf(a.min, axis) + kSkin;
        SceneObject& object = state.objects[size_t(index)];
        axisOf(object.position, axis) += push;
        axisOf(a.min, axis) += push;
        axisOf(a.max, axis) += push;
        if (axis == kAxisY) {
            // Both speeds are cleared, because a fall without a rigidbody accumulates in
            // gravityVelocity and one with it in velocity.y. A hit from below stops the rise in
            // the same way.
            object.gravityVelocity = 0.0f;
            object.velocity.y = 0.0f;
        } else {
            axisOf(object.velocity, axis) = 0.0f;
        }
    }
}

void fall(EditorState& state, int k, float dt) {
    SceneObject& object = state.objects[size_t(k)];
    if (object.hasRigidbody) {
        float vy = object.velocity.y - dt * object.gravityStrength;
        // The factor is held at 0 or above, so a long frame can stop the fall but not reverse it:
        // drag 5 with dt 0.25 gives -0.25, taken as 0.
        vy = vy * std::max(1.0f - dt * std::clamp(object.drag, 0.0f, 5.0f), 0.0f);
        object.velocity.y = vy;
        object.gravityVelocity = vy;
        moveWithCollision(state, k, Vec3{0.0f, object.velocity.y * dt, 0.0f});
        SceneObject& moved = state.objects[size_t(k)];
        // A collision during the move may have cleared the speed, so the mirror is read back from
        // velocity.y afterwards.
        moved.gravityVelocity = moved.velocity.y;
    } else {
        object.gravityVelocity = object.gravityVelocity - dt * object.gravityStrength;
        moveWithCollision(state, k, Vec3{0.0f, object.gravityVelocity * dt, 0.0f});
    }
}

void animate(SceneObject& object, float time, float dt) {
    const float s = object.animationSpeed;
    if (object.animationType == kAnimationRotation) {
        object.rotation.y += s * dt;
    } else if (object.animationType == kAnimationPulse) {
        // Computed from the clock rather than accumulated, and it replaces the object's scale: all
        // three axes run between 0.92 and 1.08.
        const float pulse = std::sin(s * time * 3.0f) * 0.08f + 1.0f;
        object.scale = Vec3{pulse, pulse, pulse};
    } else {
        object.position.y += std::sin(s * time * 4.0f) * 0.01f;
    }
}

}  // namespace

AABB objectBounds(const EditorState& state, int index) {
    const Mat4 world = worldMatrix(state.objects, index);
    const SceneObject* object = isValidObjectIndex(state, index) ? &state.objects[size_t(index)] : nullptr;
    const Mesh* mesh = nullptr;
    if (object && object->hasShape && object->meshIndex >= 0 && object->meshIndex < int(state.meshes.size()) &&
        !state.meshes[size_t(object->meshIndex)].vertices.empty())
        mesh = &state.meshes[size_t(object->meshIndex)];

    AABB box;
    // The box starts at the first point. Starting from the default zeros would stretch each box to
    // include the world origin.
    bool first = true;
    auto add = [&](Vec3 local) {
        const Vec3 p = transformPoint(world, local);
        if (first) {
            box.min = box.max = p;
            first = false;
        } else {
            includePoint(box, p);
        }
    };
    if (mesh) {
        for (const MeshVertex& v : mesh->vertices) add(Vec3{v.x, v.y, v.z});
    } else {
        // The three bits of the counter choose the signs: corner 5 (binary 101) is (1, -1, 1).
        for (int corner = 0; corner < 8; ++corner)
            add(Vec3{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f});
    }
    thickenAxis(box.min.x, box.max.x);
    thickenAxis(box.min.y, box.max.y);
    thickenAxis(box.min.z, box.max.z);
    return box;
}

bool boxesOverlap(const AABB& a, const AABB& b) {
    return a.max.x >= b.min.x && b.max.x >= a.min.x && a.max.y >= b.min.y && b.max.y >= a.min.y &&
           a.max.z >= b.min.z && b.max.z >= a.min.z;
}

AABB grownBox(const AABB& box, float margin) {
    return AABB{Vec3{box.min.x - margin, box.min.y - margin, box.min.z - margin},
                Vec3{box.max.x + margin, box.max.y + margin, box.max.z + margin}};
}

int subStepCount(Vec3 delta) {
    // A move of (0.5, -0.9, 0) has the largest component 0.9; 0.9 / 0.2 = 4.5 gives 5 pieces.
    const float largest = std::max({std::fabs(delta.x), std::fabs(delta.y), std::fabs(delta.z)});
    // Worked out in floats and clamped before the conversion, so an infinite
    // or undefined move (a runaway fall speed) takes the maximum or one step
    // instead of an undefined conversion.
    const float steps = std::ceil(largest / kSubStepLength);
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(steps >= 1.0f)) return 1;
    if (steps >= float(kMaxSubSteps)) return kMaxSubSteps;
    return int(steps);
}

void moveWithCollision(EditorState& state, int index, Vec3 delta) {
    if (!isValidObjectIndex(state, index)) return;
    SceneObject& object = state.objects[size_t(index)];
    if (!object.active) return;
    if (!object.hasCollision || isMarker(object)) {
        object.position = object.position + delta;
        return;
    }
    const int n = subStepCount(delta);
    const float count = float(n);
    const Vec3 piece{delta.x / count, delta.y / count, delta.z / count};
    // Each axis is corrected before the next one moves, so an object blocked on x still goes on
    // along y and z and slides along the wall.
    for (int i = 0; i < n; ++i) {
        axisMove(state, index, kAxisX, piece.x);
        axisMove(state, index, kAxisY, piece.y);
        axisMove(state, index, kAxisZ, piece.z);
    }
}

void stepObject(EditorState& state, int k, float dt) {
    if (!isValidObjectIndex(state, k) || !state.objects[size_t(k)].active) return;
    // Remembered before the behaviours run; what they do to the object afterwards does not change
    // the answer.
    const bool spawner = listsBehaviour(state.objects[size_t(k)], "PlanePrefabSpawner");
    if (listsBehaviour(state.objects[size_t(k)], "PlayerController")) playerControllerStep(state, k, dt);
    if (listsBehaviour(state.objects[size_t(k)], "CollectOnTouch")) collectOnTouchStep(state, k);

    // The index is checked again and the reference taken anew, since a behaviour may have changed
    // the list and a reference held across it could dangle.
    if (isValidObjectIndex(state, k)) {
        const SceneObject& object = state.objects[size_t(k)];
        if (object.active && (object.hasGravitation || object.hasRigidbody) && !isMarker(object)) fall(state, k, dt);
    }
    if (isValidObjectIndex(state, k) && state.objects[size_t(k)].hasAnimation)
        animate(state.objects[size_t(k)], state.time, dt);
    if (spawner) planePrefabSpawnerStep(state, k);
}

void stepSimulation(EditorState& state, float dt) {
    // Goes by index and reads the size on each pass: appending may reallocate the list, which
    // would break iterators.
    for (size_t k = 0; k < state.objects.size(); ++k) stepObject(state, int(k), dt);
}
