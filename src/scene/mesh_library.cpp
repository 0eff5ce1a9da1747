/*
 * Builds the built-in shapes as vertex and face lists and fills the library with them. Four shapes
 * are fixed tables; sphere, capsule and cylinder are computed from rings of vertices coloured by
 * gradientColor. The computed shapes number their faces by arithmetic on the order in which
 * vertices were appended, so the vertex loops and the face loops of one builder have to change
 * together. buildMeshLibrary stores the results in BuiltinMesh order, on which the fixed mesh
 * indices depend.
 */
#include "scene/mesh_library.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Same order as BuiltinMesh. A shape added to the enum without a name here would leave a null
// pointer, which buildMeshLibrary would then try to turn into a string.
constexpr const char* kBuiltinNames[kBuiltinMeshCount] = {"Cube",   "Pyramid", "Ground",  "Plane",
                                                          "Sphere", "Capsule", "Cylinder"};
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Mesh fromTables(std::initializer_list<MeshVertex> vertices, std::initializer_list<MeshFace> faces) {
    Mesh mesh;
    mesh.vertices = vertices;
    mesh.faces = faces;
    return mesh;
}

// A ring of n vertices around the y axis at angle 2 pi j / n, coloured by
// gradientColor(colourHeight, j / n). Returns the index of its vertex 0.
int addRing(Mesh& mesh, int n, float y, float r, float colourHeight) {
    const int first = int(mesh.vertices.size());
    for (int j = 0; j < n; ++j) {
        const float phi = kTwoPi * float(j) / float(n);
        mesh.vertices.push_back({r * std::cos(phi), y, r * std::sin(phi),
                                 gradientColor(colourHeight, float(j) / float(n))});
    }
    return first;
}

// Four faces per segment between two consecutive rings of n, so that every
// band shows from both sides whatever the winding.
void addBand(Mesh& mesh, int ringA, int ringB, int n) {
    for (int j = 0; j < n; ++j) {
        // The modulo closes the ring: with n = 20, j = 19 joins vertex 19 to vertex 0, since
        // addRing stores no second vertex at the seam.
        const int next = (j + 1) % n;
        const int a = ringA + j, b = ringA + next, c = ringB + j, d = ringB + next;
        mesh.faces.push_back({a, c, b});
        mesh.faces.push_back({a, b, c});
        mesh.faces.push_back({b, c, d});
        mesh.faces.push_back({b, d, c});
    }
}

}  // namespace

// Maps the height to t in 0..1 and the angle to a sine wave w in 0..1, then mixes each channel
// from them. Height -1.1 at around 0 gives t = 0 and w = 0.5, so red 222, green 159 and blue 103.
// Heights beyond +-1.1 are clamped, which keeps the channels at or below 222, 182 and 184, so the
// masks change nothing.
PackedColor gradientColor(float height, float around) {
    const float t = std::clamp((height + 1.1f) / 2.2f, 0.0f, 1.0f);
    const float w = 0.5f + 0.5f * std::sin(kTwoPi * around);
    const int red = int(178.0f + 44.0f * (1.0f - t)) & 255;
    const int green = int(136.0f + 46.0f * w) & 255;
    const int blue = int(92.0f + 70.0f * t + 22.0f * w) & 255;
    return packRgb(red, green, blue);
}

// Eight corners shared by twelve triangles, two per side. Each triangle is listed in one winding
// only, which is enough for a closed solid whose inner sides are not seen.
Mesh buildCubeMesh() {
    return fromTables({{-1, -1, -1, 0x5053EF},
                       {1, -1, -1, 0x4DB7FF},
                       {1, 1, -1, 0x58EEFF},
                       {-1, 1, -1, 0x6ABB66},
                       {-1, -1, 1, 0xF5A542},
                       {1, -1, 1, 0xC2577E},
                       {1, 1, 1, 0xDAC626},
                       {-1, 1, 1, 0x7A40EC}},
                      {{0, 2, 1},
                       {0, 3, 2},
                       {4, 5, 6},
                       {4, 6, 7},
                       {0, 1, 5},
                       {0, 5, 4},
                       {2, 3, 7},
                       {2, 7, 6},
                       {1, 2, 6},
                       {1, 6, 5},
                       {0, 4, 7},
                       {0, 7, 3}});
}

Mesh buildPyramidMesh() {
    return fromTables({{-1, -1, -1, 0x5372F4},
                       {1, -1, -1, 0x4CB8F7},
                       {1, -1, 1, 0x75BE6C},
                       {-1, -1, 1, 0xDC9C40},
                       {0, 1.2f, 0, 0x6BE7F6}},
                      {{0, 1, 2}, {0, 2, 3}, {0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}});
}

// One winding only, facing down: from above it is culled.
Mesh buildGroundMesh() {
    return fromTables({{-9, -1.05f, -9, 0x456037},
                       {9, -1.05f, -9, 0x4C744A},
                       {9, -1.05f, 11, 0x466946},
                       {-9, -1.05f, 11, 0x40542D}},
                      {{0, 1, 2}, {0, 2, 3}});
}

// A square of side 2 at y = 0 with both triangles listed in both windings, so unlike the ground it
// shows from above and below.
Mesh buildPlaneMesh() {
    return fromTables({{-1, 0, -1, 0xCDC694}, {1, 0, -1, 0xD8D2A0}, {1, 0, 1, 0xC4BA78}, {-1, 0, 1, 0xCAC280}},
                      {{0, 2, 1}, {0, 3, 2}, {0, 1, 2}, {0, 2, 3}});
}

Mesh buildSphereMesh() {
    constexpr int kSegments = 20, kBands = 12;
    Mesh mesh;
    mesh.vertices.push_back({0, 1, 0, gradientColor(1.0f, 0.0f)});
    for (int i = 1; i < kBands; ++i) {
        // i covers the inner rings only: 0 and kBands would be the poles, where a ring would
        // shrink to a point, so each pole is a single vertex instead.
        const float theta = float(i) * std::numbers::pi_v<float> / float(kBands);
        addRing(mesh, kSegments, std::cos(theta), std::sin(theta), std::cos(theta));
    }
    const int bottom = int(mesh.vertices.size());
    mesh.vertices.push_back({0, -1, 0, gradientColor(-1.0f, 0.5f)});
    // Ring 1 starts at vertex 1 because the top pole holds vertex 0: ring(2) is 21 and ring(11) is
    // 201, which puts the bottom pole at 221.
    const auto ring = [](int i) { return 1 + kSegments * (i - 1); };
    for (int j = 0; j < kSegments; ++j) {
        const int a = ring(1) + j, b = ring(1) + (j + 1) % kSegments;
        mesh.faces.push_back({0, a, b});
        mesh.faces.push_back({0, b, a});
    }
    for (int k = 1; k < kBands - 1; ++k) addBand(mesh, ring(k), ring(k + 1), kSegments);
    for (int j = 0; j < kSegments; ++j) {
        const int a = ring(kBands - 1) + j, b = ring(kBands - 1) + (j + 1) % kSegments;
        mesh.faces.push_back({bottom, b, a});
        mesh.faces.push_back({bottom, a, b});
    }
    return mesh;
}

Mesh buildCapsuleMesh() {
    constexpr int kSegments = 20;
    constexpr float kRadius = 0.65f, kHalf = 0.45f;
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    struct Profile {
        float y, r;
    };
    // The outline from bottom to top, one entry per ring: four of the lower dome, the two ends of
    // the straight wall, four of the upper dome. The rising order matters because addBand joins
    // neighbours in this list.
    std::vector<Profile> profile;
    for (int k = 1; k <= 4; ++k) {
        // alpha goes from -72 to -18 degrees in steps of 18; the first ring gets y = 0.65 *
        // sin(-72) - 0.45, about -1.07, and r about 0.20.
        const float alpha = float(k) * halfPi / 5.0f - halfPi;
        profile.push_back({kRadius * std::sin(alpha) - kHalf, kRadius * std::cos(alpha)});
    }
    profile.push_back({-kHalf, kRadius});
    profile.push_back({kHalf, kRadius});
    for (int k = 1; k <= 4; ++k) {
        const float alpha = float(k) * halfPi / 5.0f;
        profile.push_back({kRadius * std::sin(alpha) + kHalf, kRadius * std::cos(alpha)});
    }
    // The poles sit one float step inside +-1.1.
    const float pole = std::bit_cast<float>(0x3F8CCCCCu);
    Mesh mesh;
    mesh.vertices.push_back({0, -pole, 0, gradientColor(-1.0f, 0.0f)});
    for (const Profile& p : profile) addRing(mesh, kSegments, p.y, p.r, p.y);
    const int top = int(mesh.vertices.size());
    mesh.vertices.push_back({0, pole, 0, gradientColor(1.0f, 0.5f)});
    const int rings = int(profile.size());
    const auto ring = [](int p) { return 1 + kSegments * (p - 1); };
    for (int j = 0; j < kSegments; ++j) {
        const int a = ring(1) + j, b = ring(1) + (j + 1) % kSegments;
        mesh.faces.push_back({0, b, a});
        mesh.faces.push_back({0, a, b});
    }
    for (int k = 1; k < rings; ++k) addBand(mesh, ring(k), ring(k + 1), kSegments);
    for (int j = 0; j < kSegments; ++j) {
        const int a = ring(rings) + j, b = ring(rings) + (j + 1) % kSegments;
        mesh.faces.push_back({top, a, b});
        mesh.faces.push_back({top, b, a});
    }
    return mesh;
}

Mesh buildCylinderMesh() {
    constexpr int kSegments = 24;
    Mesh mesh;
    // Bottom and top rim vertices alternate, so segment i owns vertices 2 i and 2 i + 1; the face
    // loop below relies on this.
    for (int i = 0; i < kSegments; ++i) {
        const float phi = kTwoPi * float(i) / float(kSegments);
        const float u = float(i) / float(kSegments);
        mesh.vertices.push_back({std::cos(phi), -1, std::sin(phi), gradientColor(-1.0f, u)});
        mesh.vertices.push_back({std::cos(phi), 1, std::sin(phi), gradientColor(1.0f, u)});
    }
    const int bottom = int(mesh.vertices.size());
    mesh.vertices.push_back({0, -1, 0, gradientColor(-1.0f, 0.0f)});
    mesh.vertices.push_back({0, 1, 0, gradientColor(1.0f, 0.5f)});
    const int top = bottom + 1;
    for (int i = 0; i < kSegments; ++i) {
        // The last segment wraps: i = 23 gives n = 0, so bn = 0 and tn = 1, the first pair of
        // vertices.
        const int n = (i + 1) % kSegments;
        const int bi = 2 * i, ti = 2 * i + 1, bn = 2 * n, tn = 2 * n + 1;
        mesh.faces.push_back({bi, bn, tn});
        mesh.faces.push_back({bi, tn, bn});
        mesh.faces.push_back({bi, tn, ti});
        mesh.faces.push_back({bi, ti, tn});
        mesh.faces.push_back({bottom, bi, bn});
        mesh.faces.push_back({bottom, bn, bi});
        mesh.faces.push_back({top, tn, ti});
        mesh.faces.push_back({top, ti, tn});
    }
    return mesh;
}

// The three lists are replaced together so that one index fits all of them. Indices from 7 up that
// objects still hold stop being valid here.
void buildMeshLibrary(EditorState& state) {
    state.meshes = {buildCubeMesh(),   buildPyramidMesh(), buildGroundMesh(),  buildPlaneMesh(),
                    buildSphereMesh(), buildCapsuleMesh(), buildCylinderMesh()};
    state.meshNames.assign(std::begin(kBuiltinNames), std::end(kBuiltinNames));
    state.meshSources.assign(kBuiltinMeshCount, std::string());
}

std::string meshNameOf(const EditorState& state, int index) {
    if (index < 0 || index >= int(state.meshNames.size())) return "Unknown";
    return state.meshNames[size_t(index)];
}
