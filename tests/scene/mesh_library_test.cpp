/*
 * Builds the built-in meshes and compares their sizes, vertex places, colours and face lists with
 * fixed figures. Vertices and faces are read by index, so the tests fix the layout: which index is
 * a pole, where a ring starts and where it wraps round. The last test tells meshes that list their
 * faces in both directions from those that do not.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>
#include <tuple>

#include "scene/mesh_library.h"

namespace {

TEST(MeshLibrary, BuiltinShapesHaveTheirCountsAndNames) {
    EditorState state;
    state.meshes.resize(9);  // loaded models are dropped
    state.meshNames.resize(9, "model");
    state.meshSources.resize(9, "/x/model.obj");
    buildMeshLibrary(state);
    struct Expected {
        const char* name;
        size_t vertices, faces;
    };
    // The counts follow from the layout. The sphere has 11 rings of 20 vertices and two poles, 222
    // in all, and 440 triangles listed in both windings, 880. The cylinder has 24 bottom and 24
    // top vertices and two centres, 50.
    const Expected expected[] = {{"Cube", 8, 12},    {"Pyramid", 5, 6},   {"Ground", 4, 2},   {"Plane", 4, 4},
                                 {"Sphere", 222, 880}, {"Capsule", 202, 800}, {"Cylinder", 50, 192}};
    ASSERT_EQ(state.meshes.size(), 7u);
    ASSERT_EQ(state.meshNames.size(), 7u);
    ASSERT_EQ(state.meshSources.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(state.meshNames[size_t(i)], expected[i].name);
        EXPECT_EQ(meshNameOf(state, i), expected[i].name);
        EXPECT_TRUE(state.meshSources[size_t(i)].empty());
        EXPECT_EQ(state.meshes[size_t(i)].vertices.size(), expected[i].vertices);
        EXPECT_EQ(state.meshes[size_t(i)].faces.size(), expected[i].faces);
        for (const MeshFace& f : state.meshes[size_t(i)].faces) {
            for (int v : {f.a, f.b, f.c}) {
                EXPECT_GE(v, 0);
                EXPECT_LT(size_t(v), expected[i].vertices);
            }
        }
    }
    EXPECT_EQ(meshNameOf(state, 7), "Unknown");
    EXPECT_EQ(meshNameOf(state, -1), "Unknown");
}

TEST(MeshLibrary, GradientColourFigures) {
    EXPECT_EQ(gradientColor(1.0f, 0.0f), 0xB49FA9u);
    EXPECT_EQ(gradientColor(-1.0f, 0.0f), 0xDC9F6Au);
    // Heights beyond the range clamp; a quarter turn is the ripple's peak.
    EXPECT_EQ(gradientColor(5.0f, 0.0f), gradientColor(1.1f, 0.0f));
    EXPECT_EQ(gradientColor(-5.0f, 0.25f), gradientColor(-1.1f, 0.25f));
    // The shift binds before the mask, so this reads the middle byte, green.
    EXPECT_EQ(gradientColor(-1.1f, 0.25f) >> 8 & 255, 182u);
}

TEST(MeshLibrary, GeneratedShapesFollowTheirRingLayout) {
    const Mesh sphere = buildSphereMesh();
    EXPECT_EQ(sphere.vertices[0].color, gradientColor(1.0f, 0.0f));
    EXPECT_EQ(sphere.vertices[221].y, -1.0f);
    EXPECT_EQ(sphere.vertices[221].color, gradientColor(-1.0f, 0.5f));
    // Ring 6 (the equator, theta = pi / 2) vertex 5 is a quarter turn round.
    const MeshVertex& eq = sphere.vertices[1 + 20 * 5 + 5];
    EXPECT_NEAR(eq.x, 0.0f, 1e-6f);
    EXPECT_NEAR(eq.y, 0.0f, 1e-6f);
    EXPECT_NEAR(eq.z, 1.0f, 1e-6f);
    // The cosine of this float is not exactly zero, so the expected colour repeats the calculation
    // instead of using 0.
    EXPECT_EQ(eq.color, gradientColor(std::cos(6.0f * 3.14159265f / 12.0f), 0.25f));
    EXPECT_EQ(std::make_tuple(sphere.faces[0].a, sphere.faces[0].b, sphere.faces[0].c), std::make_tuple(0, 1, 2));
    // The last ring starts at 201. Its last vertex, 220, joins back to 201 at the bottom pole,
    // 221.
    EXPECT_EQ(std::make_tuple(sphere.faces[879].a, sphere.faces[879].b, sphere.faces[879].c),
              std::make_tuple(221, 1 + 200 + 19, 1 + 200));

    const Mesh capsule = buildCapsuleMesh();
    // The capsule starts at its bottom end, and its first face runs 0, 2, 1 where the sphere's
    // runs 0, 1, 2. The bits stand for -1.0999999, one float step short of -1.1f, so an exact
    // comparison with -1.1f would fail.
    EXPECT_EQ(std::bit_cast<uint32_t>(capsule.vertices[0].y), 0xBF8CCCCCu);
    EXPECT_EQ(std::bit_cast<uint32_t>(capsule.vertices[201].y), 0x3F8CCCCCu);
    // Rings 5 and 6 are the ends of the straight part.
    EXPECT_FLOAT_EQ(capsule.vertices[1 + 20 * 4].y, -0.45f);
    EXPECT_FLOAT_EQ(capsule.vertices[1 + 20 * 5].y, 0.45f);
    EXPECT_FLOAT_EQ(capsule.vertices[1 + 20 * 5].x, 0.65f);
    EXPECT_EQ(std::make_tuple(capsule.faces[0].a, capsule.faces[0].b, capsule.faces[0].c), std::make_tuple(0, 2, 1));

    // Bottom and top vertices alternate, so B[i] is at 2i and T[i] at 2i + 1, with the centres at
    // 48 and 49. With eight faces to a segment, segment 23 starts at face 184.
    const Mesh cylinder = buildCylinderMesh();
    EXPECT_EQ(cylinder.vertices[2].y, -1.0f);  // B[1]
    EXPECT_EQ(cylinder.vertices[3].y, 1.0f);   // T[1]
    EXPECT_EQ(cylinder.vertices[3].color, gradientColor(1.0f, 1.0f / 24.0f));
    EXPECT_EQ(cylinder.vertices[49].color, gradientColor(1.0f, 0.5f));
    // The last segment wraps round to B[0] and T[0].
    EXPECT_EQ(std::make_tuple(cylinder.faces[184].a, cylinder.faces[184].b, cylinder.faces[184].c),
              std::make_tuple(46, 0, 1));
}

// The generated shapes and the plane show from both sides; cube, pyramid
// and ground list one winding only.
TEST(MeshLibrary, WindingsAsListed) {
    const auto bothWindings = [](const Mesh& mesh) {
        std::multiset<std::tuple<int, int, int>> seen;
        // Faces with the same winding may start at different corners: 5 2 7 and 2 7 5 both become
        // 2 7 5.
        const auto canonical = [](int a, int b, int c) {
            // Rotate so the smallest index comes first, keeping the winding.
            if (b < a && b < c) return std::make_tuple(b, c, a);
            if (c < a && c < b) return std::make_tuple(c, a, b);
            return std::make_tuple(a, b, c);
        };
        // The set must be full before the check, since a face's mirror may come later in the list.
        for (const MeshFace& f : mesh.faces) seen.insert(canonical(f.a, f.b, f.c));
        for (const MeshFace& f : mesh.faces)
            if (seen.count(canonical(f.a, f.c, f.b)) == 0) return false;
        return true;
    };
    EXPECT_TRUE(bothWindings(buildSphereMesh()));
    EXPECT_TRUE(bothWindings(buildCapsuleMesh()));
    EXPECT_TRUE(bothWindings(buildCylinderMesh()));
    EXPECT_TRUE(bothWindings(buildPlaneMesh()));
    EXPECT_FALSE(bothWindings(buildCubeMesh()));
    EXPECT_FALSE(bothWindings(buildGroundMesh()));
}

}  // namespace
