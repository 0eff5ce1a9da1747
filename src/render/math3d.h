// 3D math for the whole program: vectors, row-major 4x4 matrices acting on
// column vectors, object transforms along the parent chain, the camera's view
// and projection, and projection to window pixels. Nothing else in the
// program computes a transform differently, so the rasterizer, picking, the
// gizmo and the simulation agree to the last bit.
#pragma once

#include <array>
#include <vector>

#include "core/math_types.h"
#include "core/rect.h"

struct SceneObject;

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 v);
// Divides by the length when it exceeds 0.00001, else the zero vector: the
// one normalisation rule of the program (a zero light gives zero, not NaN).
Vec3 normalize(Vec3 v);

// Homogeneous clip-space point.
struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

Mat4 mul(const Mat4& a, const Mat4& b);
// M x (p, 1) with all four rows, left to right: m0*x + m1*y + m2*z + m3.
inline Vec4 transformClip(const Mat4& m, Vec3 p) {
    const float* e = m.m;
    return {e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3], e[4] * p.x + e[5] * p.y + e[6] * p.z + e[7],
            e[8] * p.x + e[9] * p.y + e[10] * p.z + e[11], e[12] * p.x + e[13] * p.y + e[14] * p.z + e[15]};
}
// M x (p, 1), divided by w' unless w' is within 0.00001 of 0 or of 1.
Vec3 transformPoint(const Mat4& m, Vec3 p);
// False when |det| of the 3x3 block is at most 0.000001 (inverse untouched).
bool invertAffine(const Mat4& m, Mat4& inverse);

// T(position) x Ry x Rx x Rz x S(scale): scaled, then rotated about z, x, y.
Mat4 localMatrix(const SceneObject& object);
// Parent-most x ... x parent x local. A parent index outside the list ends
// the chain; after as many steps as there are objects a cycle ends too.
// Identity for an index outside the list.
Mat4 worldMatrix(const std::vector<SceneObject>& objects, int index);
Vec3 worldPosition(const std::vector<SceneObject>& objects, int index);
// Every object's world matrix at once, in linear time however long the
// parent chains are: each matrix is built from its parent's, so a frame costs
// the same for a chain of 20,000 objects as for 20,000 roots.
//
// Floating-point products do not associate, so building on the parent's
// matrix, (P2 x P1) x L, differs in the last bits from worldMatrix's
// P2 x (P1 x L). For chains of at most kExactChainDepth ancestors the matrix
// is therefore multiplied out as worldMatrix does, and equals it bit for bit;
// only deeper objects take their parent's matrix. A parent link that closes
// a cycle is cut where the walk would repeat an object, so cycles end too.
constexpr int kExactChainDepth = 8;
std::vector<Mat4> worldMatrices(const std::vector<SceneObject>& objects);
// Local matrices kept from one call to the next, each with the position,
// rotation and scale it was made from: a call reuses those whose object has
// the same bits again (a view drawn frame after frame), so the result is
// that of the call above.
struct LocalMatrices {
    std::vector<std::array<float, 9>> madeFrom;
    std::vector<Mat4> local;
};
std::vector<Mat4> worldMatrices(const std::vector<SceneObject>& objects, LocalMatrices& kept);
// A world point in the frame of `parentIndex` (unchanged for no parent; the
// parent's world position subtracted when its matrix does not invert).
Vec3 worldToLocal(const std::vector<SceneObject>& objects, Vec3 worldPoint, int parentIndex);

// (sin yaw cos pitch, sin pitch, cos yaw cos pitch), normalised.
Vec3 forwardVector(float yaw, float pitch);
// Rows right, up, forward with -axis.eye in the last column: view space is
// x right, y up, z forward.
Mat4 viewMatrix(const EditorCamera& camera);
// 70 degree vertical field of view, near 0.1, far 100, depth z/w from 0 at
// the near plane to 1 at the far plane; the aspect of the viewport.
Mat4 projectionMatrix(const Rect& viewport);
Mat4 viewProjection(const EditorCamera& camera, const Rect& viewport);

// Fails (false) for w <= 0.05 and for depth outside [-0.001, 1.001]; window
// coordinates are clamped to +-100000 and the depth to [0, 1].
bool projectToScreen(Vec4 clip, const Rect& viewport, ScreenVertex& out);
