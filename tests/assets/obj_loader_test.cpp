/*
 * Checks how OBJ text becomes a mesh and how model files enter the editor's mesh library. Most
 * tests hand short strings to parseObjText and compare the faces, in order, and the vertices,
 * which come out centred with a largest extent of 2. The file tests go through loadModelMesh,
 * which adds to the state's library or reports on the status line. One test compares readObjFile
 * with parseObjText on the same text, which ties the string tests to real files. The last one
 * reads public models and is skipped where their folder is absent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "../scene/scene_fixture.h"
#include "assets/obj_loader.h"

namespace {

struct Tri {
    int a, b, c;
    bool operator==(const Tri&) const = default;
};

// The order of the faces is kept, so comparing two results also pins the order in which the parser
// emits them.
std::vector<Tri> facesOf(const Mesh& mesh) {
    std::vector<Tri> faces;
    for (const MeshFace& f : mesh.faces) faces.push_back({f.a, f.b, f.c});
    return faces;
}

// Lets a failed comparison print the corner numbers. It must stay in the namespace of Tri, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Tri& t) { return out << "(" << t.a << ", " << t.b << ", " << t.c << ")"; }

const std::string kFourVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST(ObjText, FacesAreFansInBothWindings) {
    // File indices start at 1 and mesh indices at 0. The quad 1 2 3 4 fans out from its first
    // corner into (0, 1, 2) and (0, 2, 3), each followed by its reverse. Negative indices count
    // back from the vertices read so far, so -3 after three vertices is index 0. A bad corner is
    // dropped and the rest still form the face: 1 0 x 2 3 is read as 1 2 3. A tab may separate
    // corners but not follow the f itself, so "f\t1 2 4" adds nothing.
    struct Case {
        const char* name;
        std::string text;
        std::vector<Tri> faces;
    } cases[] = {
        {"triangle", kFourVertices + "f 1 2 3\n", {{0, 1, 2}, {0, 2, 1}}},
        {"quad", kFourVertices + "f 1 2 3 4\n", {{0, 1, 2}, {0, 2, 1}, {0, 2, 3}, {0, 3, 2}}},
        {"negative", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", {{0, 1, 2}, {0, 2, 1}}},
        {"slashes", kFourVertices + "f 1/1/1 2/2/2 3/3/3\nf 2//5 3//5 4//5\n",
         {{0, 1, 2}, {0, 2, 1}, {1, 2, 3}, {1, 3, 2}}},
        {"later vertex dropped", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 4\nv 1 1 1\n", {{0, 1, 2}, {0, 2, 1}}},
        {"zero and junk tokens dropped", kFourVertices + "f 1 0 x 2 3\n", {{0, 1, 2}, {0, 2, 1}}},
        {"huge indices dropped", kFourVertices + "f 1 99999999999999999999 -99999999999999999999 2 3\n",
         {{0, 1, 2}, {0, 2, 1}}},
        {"tabs and CR LF", kFourVertices + "f 1\t2  3\r\n", {{0, 1, 2}, {0, 2, 1}}},
        {"other keywords ignored",
         kFourVertices + "vt 0 0\nvn 0 1 0\no thing\ng group\ns 1\nusemtl m\nl 1 2\n# f 1 2 3\nf\t1 2 4\nf 1 2 3\n",
         {{0, 1, 2}, {0, 2, 1}}},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        ASSERT_TRUE(parseObjText(c.text, mesh)) << c.name;
        EXPECT_EQ(facesOf(mesh), c.faces) << c.name;
    }
}

// The second line has too few numbers, the fourth has a tab after the v, and nan is not accepted
// as a coordinate. A fourth number, as in the third line, is ignored.
TEST(ObjText, VertexLinesNeedThreeNumbersAfterASpace) {
    // Only the first, third and fifth lines are vertices.
    const std::string text = "v 0 0 0\nv 1 2\nv 10 2 1 1\nv\t5 5 5\nv +1e0 -0.5 .25\nv nan 0 0\nf 1 2 3\n";
    Mesh mesh;
    ASSERT_TRUE(parseObjText(text, mesh));
    EXPECT_EQ(mesh.vertices.size(), 3u);
}

TEST(ObjText, CentredAndScaledToTheUnitCube) {
    Mesh mesh;
    // The box runs from 0 to 10, 2 and 1, so its centre is (5, 1, 0.5) and the scale is 2 / 10 =
    // 0.2. The first vertex becomes (-5, -1, -0.5) * 0.2 = (-1, -0.2, -0.1).
    ASSERT_TRUE(parseObjText("v 0 0 0\nv 10 2 1\nv 10 0 0\nf 1 2 3\n", mesh));
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, -1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, -0.2f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].z, -0.1f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].y, 0.2f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].z, 0.1f);
    for (const MeshVertex& v : mesh.vertices) EXPECT_EQ(v.color, 0xCAC4BEu);

    Mesh point;
    // All extents are zero here, so dividing 2 by the size needs a lower limit on it. The sum of
    // squares is 0 only if all three coordinates are, and a NaN fails the comparison too.
    ASSERT_TRUE(parseObjText("v 3 3 3\nv 3 3 3\nv 3 3 3\nf 1 2 3\n", point));
    for (const MeshVertex& v : point.vertices) EXPECT_EQ(v.x * v.x + v.y * v.y + v.z * v.z, 0.0f);

    // Unused vertices still count for the box; huge finite extents stay finite.
    Mesh wide;
    // The x extent is 6e38, more than a float can hold, so a plain float subtraction would give
    // infinity and a scale of 0.
    ASSERT_TRUE(parseObjText("v -3e38 0 0\nv 3e38 0 0\nv 0 1 0\nf 1 2 3\n", wide));
    EXPECT_FLOAT_EQ(wide.vertices[0].x, -1.0f);
    EXPECT_FLOAT_EQ(wide.vertices[1].x, 1.0f);
}

// The centre, the scale and (x - c) * k are single-precision operations:
// each coordinate must be exactly the float that rule gives, which for these
// vertices differs from the same rule in double rounded once.
TEST(ObjText, CentringAndScalingAreComputedInFloat) {
    const std::vector<std::array<float, 3>> points = {
        {0.1f, 0.7f, -0.3f}, {1.3f, -2.9f, 0.37f}, {-0.77f, 0.013f, 5.1f}, {2.2f, 1.9f, -1.45f}};
    std::string text;
    // std::to_string writes six decimals, so the text may not give back the exact float it came
    // from. The reference therefore parses the same text again instead of using points.
    for (const auto& p : points) text += "v " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
    text += "f 1 2 3 4\n";
    Mesh mesh;
    ASSERT_TRUE(parseObjText(text, mesh));
    ASSERT_EQ(mesh.vertices.size(), points.size());

    // The reference: the same numbers as the reader parsed them, then float steps.
    std::vector<std::array<float, 3>> parsed;
    for (const auto& p : points) {
        std::array<float, 3> q{};
        for (int a = 0; a < 3; ++a) q[size_t(a)] = std::strtof(std::to_string(p[size_t(a)]).c_str(), nullptr);
        parsed.push_back(q);
    }
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = parsed[0][size_t(a)];
    for (const auto& p : parsed)
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[size_t(a)]), hi[a] = std::max(hi[a], p[size_t(a)]);
    float c[3], size = 0.001f;
    // The extents are about 2.97, 4.8 and 6.55, so z decides the size for all three axes and k is
    // about 0.305. The 0.001 that size starts from keeps the division finite.
    for (int a = 0; a < 3; ++a) c[a] = (lo[a] + hi[a]) * 0.5f, size = std::max(size, hi[a] - lo[a]);
    const float k = 2.0f / size;
    int differFromDouble = 0;
    for (size_t i = 0; i < parsed.size(); ++i) {
        const float got[3] = {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z};
        for (int a = 0; a < 3; ++a) {
            const float expected = (parsed[i][size_t(a)] - c[a]) * k;
            // EXPECT_EQ is deliberate: EXPECT_FLOAT_EQ allows a few units in the last place, which
            // is the very difference this test looks for.
            EXPECT_EQ(got[a], expected) << "vertex " << i << " axis " << a;
            const double dc = (double(lo[a]) + double(hi[a])) * 0.5, dk = 2.0 / double(size);
            // Counts the coordinates where rounding once from double gives another float. If there
            // were none, the exact comparison above could not tell the two methods apart.
            differFromDouble += float((double(parsed[i][size_t(a)]) - dc) * dk) != expected;
        }
    }
    EXPECT_GT(differFromDouble, 0) << "the fixture no longer tells float from double";
}

TEST(ObjText, NothingToBuildFails) {
    // In order: no text, vertices without a face, a face whose vertices all come after it, and a
    // face with only two corners.
    for (const char* text : {"", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n",
                             "v 0 0 0\nv 1 0 0\nf 1 2\n"}) {
        Mesh mesh;
        // One vertex is put in beforehand, so a parser that clears or fills the mesh before
        // failing is noticed.
        mesh.vertices.resize(1);
        EXPECT_FALSE(parseObjText(text, mesh)) << text;
        EXPECT_EQ(mesh.vertices.size(), 1u) << "output untouched";
    }
}

TEST(ObjText, LongLinesArriveInPiecesOf1023Bytes) {
    // A face line of any length is read in pieces; a piece that starts with
    // "f " is a face line of its own.
    std::string face = "f 1 2 3";
    while (face.size() < kObjLinePiece) face += " 1";
    // The line is cut to exactly one piece, so the "f 2 3 4" appended without a newline starts the
    // next piece and counts as a face line.
    face.resize(kObjLinePiece);
    const std::string text = kFourVertices + face + "f 2 3 4\n";
    Mesh mesh;
    ASSERT_TRUE(parseObjText(text, mesh));
    // The face 2 3 4 gives (1, 2, 3) and then its reverse (1, 3, 2), which is the last face of the
    // mesh.
    EXPECT_EQ(mesh.faces.back().a, 1);
    EXPECT_EQ(mesh.faces.back().b, 3);

    std::string huge = kFourVertices + "f";
    // That is 600000 corners, which as a single fan would give 599998 triangles and twice as many
    // faces. Later pieces do not start with "f ", so they add none.
    for (int i = 0; i < 200000; ++i) huge += " 1 2 3";
    huge += "\n";
    ASSERT_TRUE(parseObjText(huge, mesh));
    EXPECT_LT(mesh.faces.size(), 200000u * 2) << "pieces cap the corners of one face";
}

using ObjFileTest = SceneFileTest;

TEST_F(ObjFileTest, LoadsOncePerFullPath) {
    const std::string file = writeFile("Files/imported/tree.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    FileEntry entry = modelEntryForPath(file);
    EXPECT_EQ(entry.name, "tree.obj");
    EXPECT_EQ(entry.folder, root + "/Files/imported");

    const int first = loadModelMesh(state, entry);
    // The built-in meshes fill the indices below kBuiltinMeshCount, so the first loaded model gets
    // exactly that index.
    EXPECT_EQ(first, kBuiltinMeshCount);
    EXPECT_EQ(state.meshNames.back(), "tree");
    EXPECT_EQ(state.meshSources.back(), file);
    EXPECT_EQ(state.meshes.back().faces.size(), 2u);

    // The same file by another spelling of its path.
    FileEntry again = modelEntryForPath(root + "/Files/./imported/../imported/tree.obj");
    EXPECT_EQ(loadModelMesh(state, again), first);
    EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount + 1));
}

TEST_F(ObjFileTest, FailureLeavesTheLibraryAndReports) {
    // A device or a folder is no model file; /dev/zero would never end.
    for (const std::string& file :
         {writeFile("Files/empty.obj", "v 1 2 3\n"), path("Files/missing.obj"), path("Files"), std::string("/dev/zero")}) {
        // Cleared in each round so that the message has to come from this failure and not from the
        // one before.
        state.statusLine.clear();
        EXPECT_EQ(loadModelMesh(state, modelEntryForPath(file)), -1);
        EXPECT_EQ(state.statusLine, "OBJ model se nepodarilo nacist.");
        // Meshes, names and sources share one index, so a failure may not lengthen any of the
        // three lists.
        EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount));
        EXPECT_EQ(state.meshNames.size(), size_t(kBuiltinMeshCount));
        EXPECT_EQ(state.meshSources.size(), size_t(kBuiltinMeshCount));
    }
}

TEST_F(ObjFileTest, FileAndMemoryReadersAgree) {
    // Pieces cut across the file reader's chunks must come out the same.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "v " + std::to_string(i) + " " + std::to_string(i % 7) + " 0.5\n";
    // With 3000 corners this line is longer than one piece, so both readers have to split it at
    // the same places.
    std::string longFace = "f";
    for (int i = 1; i <= 3000; ++i) longFace += " " + std::to_string(i);
    text += longFace + "\n" + "f -1 -2 -3\n";
    const std::string file = writeFile("big.obj", text);
    Mesh fromFile, fromText;
    ASSERT_TRUE(readObjFile(file, fromFile));
    ASSERT_TRUE(parseObjText(text, fromText));
    EXPECT_EQ(facesOf(fromFile), facesOf(fromText));
    ASSERT_EQ(fromFile.vertices.size(), fromText.vertices.size());
    EXPECT_EQ(fromFile.vertices.back().x, fromText.vertices.back().x);
}

}  // namespace

namespace {

// The public models beside the checkout (shared/testdata/obj): real files
// with texture coordinates and normals in their face lines.
TEST(PublicObjFiles, ModelsLoadWholeCentredAndScaled) {
    const auto folder = std::filesystem::path(VIZO_SOURCE_DIR).parent_path() / "shared" / "testdata" / "obj";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
    // The face count expected is twice the triangle count, so spot.obj must give 11712 faces.
    const struct {
        const char* file;
        size_t vertices;
        size_t triangles;
    } models[] = {{"spot.obj", 2930, 5856}, {"teapot.obj", 3644, 6320}};
    for (const auto& m : models) {
        Mesh mesh;
        ASSERT_TRUE(readObjFile((folder / m.file).string(), mesh)) << m.file;
        EXPECT_EQ(mesh.vertices.size(), m.vertices) << m.file;
        EXPECT_EQ(mesh.faces.size(), 2 * m.triangles) << m.file << ": every triangle in both windings";
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            const float p[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
        }
        float largest = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // The sum of both limits is twice the distance of the box's centre from the origin.
            EXPECT_NEAR(lo[k] + hi[k], 0.0f, 1e-3f) << m.file << ": centred on axis " << k;
            largest = std::max(largest, hi[k] - lo[k]);
        }
        EXPECT_NEAR(largest, 2.0f, 1e-3f) << m.file << ": the largest extent becomes 2";
        for (const MeshFace& f : mesh.faces) {
            // The sign is checked before the casts below, because a negative index converted to
            // size_t becomes a huge number.
            ASSERT_TRUE(f.a >= 0 && f.b >= 0 && f.c >= 0);
            ASSERT_TRUE(size_t(f.a) < mesh.vertices.size() && size_t(f.b) < mesh.vertices.size() &&
                        size_t(f.c) < mesh.vertices.size());
        }
    }
}

}  // namespace
