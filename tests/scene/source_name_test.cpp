/*
 * Checks the text that stands for an object's mesh in a scene file, in both directions.
 * meshSourceName turns a mesh index into a "builtin:" or "file:" text, and parseMeshSource turns
 * the text back into an index, loading the model into state.meshes when it is not there yet. Both
 * depend on the fixture's state: the mesh list decides the indices, and projectFolder decides how
 * a path is shortened or found. The last test takes the same texts through a written and reread
 * scene file.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/obj_loader.h"
#include "core/project_io.h"
#include "scene/mesh_source.h"
#include "scene/object_line.h"
#include "scene/scene_file.h"
#include "scene_fixture.h"

namespace {

// The smallest useful model: three vertices and one face, whose indices count from 1 as OBJ
// requires.
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

using MeshSourceTest = SceneFileTest;

TEST_F(MeshSourceTest, BuiltinNamesAreExact) {
    // A name must match to the letter: another case, a missing prefix or a trailing space all fall
    // back to 0, the cube.
    const std::pair<const char*, int> cases[] = {
        {"builtin:Cube", 0},     {"builtin:Pyramid", 1}, {"builtin:Ground", 2},   {"builtin:Plane", 3},
        {"builtin:Sphere", 4},   {"builtin:Capsule", 5}, {"builtin:Cylinder", 6}, {"builtin:sphere", 0},
        {"Sphere", 0},           {"builtin:Sphere ", 0}, {"", 0},                 {"builtin:Teapot", 0},
    };
    for (auto [text, index] : cases) {
        EXPECT_EQ(parseMeshSource(state, text), index) << text;
        // Several texts share index 0, so only the others can be checked on the way back: "Sphere"
        // gives 0, and 0 would give "builtin:Cube".
        if (index > 0) {
            SceneObject o;
            o.meshIndex = index;
            EXPECT_EQ(meshSourceName(state, o), text);
        }
    }
    SceneObject camera;
    // No mesh at all, the first index past the table above and one far beyond it are all written
    // as the cube.
    for (int mesh : {-1, 7, 1000}) {
        camera.meshIndex = mesh;
        EXPECT_EQ(meshSourceName(state, camera), "builtin:Cube") << mesh;
    }
}

TEST_F(MeshSourceTest, ModelsAreNamedRelativeToTheProject) {
    const std::string inside = writeFile("Files/imported/tree.obj", kTriangle);
    SceneObject tree;
    tree.meshIndex = loadModelMesh(state, modelEntryForPath(inside));
    // The first model is appended right after the built-in meshes. The test stops here if loading
    // failed, because the names below need a real index.
    ASSERT_EQ(tree.meshIndex, kBuiltinMeshCount);
    EXPECT_EQ(meshSourceName(state, tree), "file:Files/imported/tree.obj");

    // The mesh stays loaded and only the project folder moves, so the file now lies outside it and
    // the name keeps the full path.
    state.projectFolder = "/somewhere/else";
    EXPECT_EQ(meshSourceName(state, tree), "file:" + inside);

    // A tab in a model's file name must not split the object line.
    state.projectFolder = root;
    SceneObject odd;
    odd.meshIndex = loadModelMesh(state, modelEntryForPath(writeFile("Files/a\tb.obj", kTriangle)));
    ASSERT_GE(odd.meshIndex, 0);
    const std::vector<std::string> fields = splitFields(formatObjectLine(state, odd), '\t');
    ASSERT_EQ(fields.size(), size_t(kObjectLineFields));
    // Fields count from 0, and 11 is the mesh source, where kBoxFields holds "builtin:Cube". The
    // tab has become a space.
    EXPECT_EQ(fields[11], "file:Files/a b.obj");
}

TEST_F(MeshSourceTest, FileSourcesLoadOnceOrFail) {
    writeFile("Files/imported/rock.obj", kTriangle);
    const int first = parseMeshSource(state, "file:Files/imported/rock.obj");
    EXPECT_EQ(first, kBuiltinMeshCount);
    EXPECT_EQ(parseMeshSource(state, "file:Files\\imported\\rock.obj"), first) << "a path written on Windows";
    EXPECT_EQ(parseMeshSource(state, "file:" + root + "/Files/imported/rock.obj"), first) << "a full path";
    // Three spellings of one path have added a single mesh.
    EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount + 1));

    // An unreadable file gives -1, unlike an unknown built-in name, which gives the cube.
    EXPECT_EQ(parseMeshSource(state, "file:Files/nothing.obj"), -1);
    EXPECT_EQ(state.statusLine, "OBJ model se nepodarilo nacist.");
}

TEST_F(MeshSourceTest, SceneReadReloadsItsModels) {
    writeFile("Files/imported/rock.obj", kTriangle);
    SceneObject a, b, lost;
    a.name = "A";
    b.name = "B";
    lost.name = "Lost";
    a.meshIndex = b.meshIndex = parseMeshSource(state, "file:Files/imported/rock.obj");
    state.objects = {a, b};
    std::vector<std::string> missing = splitFields(formatObjectLine(state, lost), '\t');
    // The writer names a mesh by the object's index, so a source whose file does not exist has to
    // be put into the text by hand.
    missing[11] = "file:Files/gone.obj";
    std::string extra;
    for (size_t i = 0; i < missing.size(); ++i) extra += (i ? "\t" : "") + missing[i];
    const std::string file = path("Files/Scenes/Main.scene");
    ASSERT_TRUE(writeSceneFile(state, file, kAnyFolder));
    // Appending in binary mode keeps the CR LF ending exact on every platform; the reader has to
    // accept it after the writer's own lines.
    std::ofstream(file, std::ios::app | std::ios::binary) << extra << "\r\n";

    ASSERT_TRUE(readSceneFile(state, file));
    ASSERT_EQ(state.objects.size(), 3u);
    EXPECT_EQ(state.objects[0].meshIndex, kBuiltinMeshCount);
    EXPECT_EQ(state.objects[1].meshIndex, kBuiltinMeshCount);
    EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount + 1)) << "one mesh for both lines";
    // A missing model does not cost the object its line: it is read with mesh index -1 and keeps
    // its shape flag.
    EXPECT_EQ(state.objects[2].meshIndex, -1);
    EXPECT_TRUE(state.objects[2].hasShape);
    EXPECT_EQ(state.statusLine, "OBJ model se nepodarilo nacist.");
}

}  // namespace
