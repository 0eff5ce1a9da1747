/*
 * Turns scene objects and the editor camera into matrices, and points into window pixels. An
 * object's position, rotation and scale become a local matrix, locals are multiplied up the parent
 * chain into world matrices, and view and projection then carry a world point to clip space, which
 * the last function maps to the viewport. Translation sits in elements 3, 7 and 11, and the
 * builders write only the elements that differ from the identity a fresh matrix holds. No state is
 * kept here; the one cache belongs to the caller and is passed in.
 */
#include "render/math3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>

#include "core/scene_object.h"

float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec3 normalize(Vec3 v) {
    const float len = length(v);
    // A NaN length fails this comparison too, so it also gives the zero vector. unitVector in the
    // mesh preparation repeats this threshold and must change with it.
    if (len > 0.00001f) return {v.x / len, v.y / len, v.z / len};
    return {0.0f, 0.0f, 0.0f};
}

Mat4 mul(const Mat4& a, const Mat4& b) {
    // The product is built in a local, so a caller may assign it to one of its operands, as
    // worldMatrix does. In mul(a, b) it is b that acts on a point first.
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[row * 4 + col] = a.m[row * 4 + 0] * b.m[0 * 4 + col] + a.m[row * 4 + 1] * b.m[1 * 4 + col] +
                                 a.m[row * 4 + 2] * b.m[2 * 4 + col] + a.m[row * 4 + 3] * b.m[3 * 4 + col];
        }
    }
    return r;
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    const Vec4 q = transformClip(m, p);
    // Affine matrices give w = 1 and skip the division, keeping the coordinates' exact bits.
    if (std::fabs(q.w) > 0.00001f && std::fabs(q.w - 1.0f) > 0.00001f) return {q.x / q.w, q.y / q.w, q.z / q.w};
    return {q.x, q.y, q.z};
}

bool invertAffine(const Mat4& m, Mat4& inverse) {
    const float a00 = m.m[0], a01 = m.m[1], a02 = m.m[2];
    const float a10 = m.m[4], a11 = m.m[5], a12 = m.m[6];
    const float a20 = m.m[8], a21 = m.m[9], a22 = m.m[10];
    const float det = a00 * (a11 * a22 - a12 * a21) + a01 * (a12 * a20 - a10 * a22) + a02 * (a10 * a21 - a11 * a20);
    // The determinant scales with the cube of a uniform scale: 0.005 gives 0.000000125 and is
    // refused, though each axis is still nonzero.
    if (std::fabs(det) <= 0.000001f) return false;
    const float inv = 1.0f / det;
    Mat4 r;
    // The adjugate (transposed cofactors) over the determinant.
    r.m[0] = (a11 * a22 - a12 * a21) * inv;
    r.m[1] = (a02 * a21 - a01 * a22) * inv;
    r.m[2] = (a01 * a12 - a02 * a11) * inv;
    r.m[4] = (a12 * a20 - a10 * a22) * inv;
    r.m[5] = (a00 * a22 - a02 * a20) * inv;
    r.m[6] = (a02 * a10 - a00 * a12) * inv;
    r.m[8] = (a10 * a21 - a11 * a20) * inv;
    r.m[9] = (a01 * a20 - a00 * a21) * inv;
    r.m[10] = (a00 * a11 - a01 * a10) * inv;
    const float tx = m.m[3], ty = m.m[7], tz = m.m[11];
    // Undoing p' = A p + t gives p = A⁻¹ p' - A⁻¹ t, so the new translation needs the inverted
    // block above first. With scale 2 and tx = 6, r.m[0] is 0.5 and r.m[3] is -3.
    r.m[3] = -(r.m[0] * tx + r.m[1] * ty + r.m[2] * tz);
    r.m[7] = -(r.m[4] * tx + r.m[5] * ty + r.m[6] * tz);
    r.m[11] = -(r.m[8] * tx + r.m[9] * ty + r.m[10] * tz);
    r.m[12] = 0.0f;
    r.m[13] = 0.0f;
    r.m[14] = 0.0f;
    r.m[15] = 1.0f;
    inverse = r;
    return true;
}

Mat4 localMatrix(const SceneObject& object) {
    const float cx = std::cos(object.rotation.x), sx = std::sin(object.rotation.x);
    const float cy = std::cos(object.rotation.y), sy = std::sin(object.rotation.y);
    const float cz = std::cos(object.rotation.z), sz = std::sin(object.rotation.z);
    Mat4 t, ry, rx, rz, s;
    t.m[3] = object.position.x;
    t.m[7] = object.position.y;
    t.m[11] = object.position.z;
    ry.m[0] = cy, ry.m[2] = sy, ry.m[8] = -sy, ry.m[10] = cy;
    // A positive angle here turns +z towards -y, the opposite sense to the camera pitch in
    // forwardVector.
    rx.m[5] = cx, rx.m[6] = -sx, rx.m[9] = sx, rx.m[10] = cx;
    rz.m[0] = cz, rz.m[1] = -sz, rz.m[4] = sz, rz.m[5] = cz;
    s.m[0] = object.scale.x, s.m[5] = object.scale.y, s.m[10] = object.scale.z;
    return mul(mul(mul(mul(t, ry), rx), rz), s);
}

Mat4 worldMatrix(const std::vector<SceneObject>& objects, int index) {
    const int n = int(objects.size());
    if (index < 0 || index >= n) return Mat4{};
    Mat4 m = localMatrix(objects[size_t(index)]);
    int p = objects[size_t(index)].parentIndex;
    // A chain without a cycle has at most n - 1 ancestors, so the step limit cannot cut a proper
    // one short.
    for (int steps = 0; p >= 0 && p < n && steps < n; ++steps) {
        m = mul(localMatrix(objects[size_t(p)]), m);
        p = objects[size_t(p)].parentIndex;
    }
    return m;
}

std::vector<Mat4> worldMatrices(const std::vector<SceneObject>& objects) {
    LocalMatrices fresh;
    return worldMatrices(objects, fresh);
}

std::vector<Mat4> worldMatrices(const std::vector<SceneObject>& objects, LocalMatrices& kept) {
    const size_t n = objects.size();
    // Taken before the resizes: entries they add are zero-filled and could match an object whose
    // nine values are all zero, although no matrix was made for it.
    const size_t known = std::min(kept.local.size(), kept.madeFrom.size());
    kept.local.resize(n);
    kept.madeFrom.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const SceneObject& o = objects[i];
        const std::array<float, 9> from = {o.position.x, o.position.y, o.position.z, o.rotation.x, o.rotation.y,
                                           o.rotation.z, o.scale.x,    o.scale.y,    o.scale.z};
        // Bits are compared, not values: a NaN matches itself, while 0 and -0 count as different
        // and merely cause a rebuild. The parent index is left out because a local matrix does not
        // depend on it.
        if (i < known && std::memcmp(from.data(), kept.madeFrom[i].data(), sizeof(from)) == 0) continue;
        kept.madeFrom[i] = from;
        kept.local[i] = localMatrix(o);
    }
    const std::vector<Mat4>& local = kept.local;
    std::vector<Mat4> world(n);
    // The parent each object is built on (-1: a root, or a cut cycle link)
    // and its depth below its root.
    std::vector<int> parent(n, -1), depth(n, 0);
    enum : uint8_t { kNew, kOnPath, kDone };
    std::vector<uint8_t> mark(n, kNew);
    std::vector<int> path;
    for (size_t start = 0; start < n; ++start) {
        if (mark[start] == kDone) continue;
        // Climb to the first object already done, a root, or a repeat.
        path.clear();
        int p = int(start);
        while (p >= 0 && p < int(n) && mark[size_t(p)] == kNew) {
            mark[size_t(p)] = kOnPath;
            path.push_back(p);
            p = objects[size_t(p)].parentIndex;
        }
        int above = (p >= 0 && p < int(n) && mark[size_t(p)] == kDone) ? p : -1;  // kOnPath: the cycle is cut here
        // The path runs from child to ancestor, so walking it backwards finishes each parent
        // before its child. If objects 0 and 1 name each other, starting at 0 gives the path 0, 1;
        // object 1 becomes the root and 0 gets local[1] x local[0].
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const size_t i = size_t(*it);
            parent[i] = above;
            depth[i] = above < 0 ? 0 : depth[size_t(above)] + 1;
            if (depth[i] <= kExactChainDepth) {
                Mat4 m = local[i];
                // Follows parent, not parentIndex, so the walk stops at a cut cycle link. It takes
                // at most kExactChainDepth products, which keeps the total time linear.
                for (int q = parent[i]; q >= 0; q = parent[size_t(q)]) m = mul(local[size_t(q)], m);
                world[i] = m;
            } else {
                // A depth above the limit implies a parent, so above is a valid index here and its
                // world matrix is already made.
                world[i] = mul(world[size_t(above)], local[i]);
            }
            mark[i] = kDone;
            above = int(i);
        }
    }
    return world;
}

Vec3 worldPosition(const std::vector<SceneObject>& objects, int index) {
    const Mat4 m = worldMatrix(objects, index);
    return {m.m[3], m.m[7], m.m[11]};
}

Vec3 worldToLocal(const std::vector<SceneObject>& objects, Vec3 worldPoint, int parentIndex) {
    if (parentIndex < 0 || parentIndex >= int(objects.size())) return worldPoint;
    Mat4 inverse;
    // When the parent is too flattened to invert, its rotation and scale are ignored and only its
    // position is taken off.
    if (invertAffine(worldMatrix(objects, parentIndex), inverse)) return transformPoint(inverse, worldPoint);
    return worldPoint - worldPosition(objects, parentIndex);
}

Vec3 forwardVector(float yaw, float pitch) {
    return normalize({std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)});
}

Mat4 viewMatrix(const EditorCamera& camera) {
    const Vec3 f = forwardVector(camera.yaw, camera.pitch);
    // Built from the horizontal part of f alone, so the right axis stays level; that part must be
    // longer than normalize's threshold. For f = (0, 0, 1) this gives r = (1, 0, 0) and u = (0, 1,
    // 0).
    const Vec3 r = normalize({f.z, 0.0f, -f.x});
    const Vec3 u = cross(f, r);
    const Vec3 e = camera.position;
    Mat4 v;
    v.m[0] = r.x, v.m[1] = r.y, v.m[2] = r.z, v.m[3] = -dot(r, e);
    v.m[4] = u.x, v.m[5] = u.y, v.m[6] = u.z, v.m[7] = -dot(u, e);
    v.m[8] = f.x, v.m[9] = f.y, v.m[10] = f.z, v.m[11] = -dot(f, e);
    return v;
}

Mat4 projectionMatrix(const Rect& viewport) {
    const float f = 1.0f / std::tan(0.6108653f);
    // An empty viewport counts as one pixel each way, which avoids a division by zero.
    const float aspect = float(std::max(viewport.width(), 1)) / float(std::max(viewport.height(), 1));
    Mat4 p;
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = 1.001001f;
    p.m[11] = -0.1001001f;
    // These two make w the distance in front of the camera, replacing the identity's last 1. At z
    // = 0.1 the depth row gives 0; at z = 100 it gives about 100, which over w is 1.
    p.m[14] = 1.0f;
    p.m[15] = 0.0f;
    return p;
}

Mat4 viewProjection(const EditorCamera& camera, const Rect& viewport) {
    return mul(projectionMatrix(viewport), viewMatrix(camera));
}

bool projectToScreen(Vec4 clip, const Rect& viewport, ScreenVertex& out) {
    // Written so that a NaN anywhere fails every test: huge transforms in a
    // scene file overflow to infinities and NaNs, and a point made of them
    // is no point on the screen.
    if (!(clip.w > 0.05f)) return false;
    const float inv = 1.0f / clip.w;
    const float depth = clip.z * inv;
    if (!(depth >= -0.001f && depth <= 1.001f)) return false;
    // Clip y points up and window y down, hence the subtraction for sy. In an 800 x 600 viewport
    // at the origin, x/w = y/w = 0.5 lands on (600, 150). transformFour repeats these operations
    // in the same order to get the same floats, so change both together.
    const float sx = (clip.x * inv * 0.5f + 0.5f) * float(viewport.right - viewport.left) + float(viewport.left);
    const float sy = (0.5f - clip.y * inv * 0.5f) * float(viewport.bottom - viewport.top) + float(viewport.top);
    if (std::isnan(sx) || std::isnan(sy)) return false;
    // Nothing is written to out until every test has passed. An infinite coordinate passes the NaN
    // test and is brought into range here, so the mesh outline can convert it to int.
    out.x = std::clamp(sx, -100000.0f, 100000.0f);
    out.y = std::clamp(sy, -100000.0f, 100000.0f);
    out.depth = std::clamp(depth, 0.0f, 1.0f);
    out.invW = inv;
    return true;
}
