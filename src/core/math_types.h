// The value types of 3D math shared by every subsystem. The operations on
// them live in render/math3d.h.
#pragma once

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vec3&) const = default;
};

// Sixteen floats row by row (element r * 4 + c); acts on column vectors, so
// the translation sits in elements 3, 7 and 11.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The scene-view camera: where it stands and where it looks (radians).
struct EditorCamera {
    Vec3 position{0.0f, 4.0f, -10.0f};
    float yaw = 0.0f;
    float pitch = -0.24f;
};

// A clip-space point after projection: window pixels, depth 0 near .. 1 far,
// and 1/w for perspective-correct interpolation.
struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float invW = 0.0f;
};
