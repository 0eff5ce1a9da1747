// Large scene files are read and written in parts on the render threads; the
// objects, the meshes and textures their lines load (and in which order), the
// messages and the bytes written must be those of a single thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/common.h"
#include "render/thread_pool.h"
#include "scene/object_line.h"
#include "scene/scene_file.h"
#include "scene_fixture.h"

namespace {

class SceneFileParts : public SceneFileTest {
protected:
    void TearDown() override {
        setRenderThreadCount(1);
        SceneFileTest::TearDown();
    }

    // Everything a read leaves behind that a file decides.
    struct Outcome {
        std::vector<std::string> lines;
        std::vector<int> meshes, textures;
        std::vector<std::string> meshSources, texturePaths;
        std::string status;
        int selected = 0;
        bool operator==(const Outcome&) const = default;
    };
    Outcome readWith(int threads, const std::string& bytes) {
        setRenderThreadCount(threads);
        state.statusLine.clear();
        EXPECT_TRUE(readSceneBytes(state, bytes));
        Outcome out;
        for (const SceneObject& o : state.objects) {
            out.lines.push_back(formatObjectLine(state, o));
            out.meshes.push_back(o.meshIndex);
            out.textures.push_back(o.textureIndex);
        }
        out.meshSources = state.meshSources;
        for (const Texture& t : state.textures) out.texturePaths.push_back(t.sourcePath);
        out.status = state.statusLine;
        out.selected = state.selectedObject;
        return out;
    }
};

// A varied object line: a name of its own, a position, and the given fields.
std::string objectLine(const EditorState& state, int i, const std::vector<std::pair<size_t, std::string>>& set = {}) {
    SceneObject o;
    o.name = "Object " + std::to_string(i) + (i % 7 == 0 ? " \xC3\xA9\xE2\x82\xAC" : "");
    o.position = {float(i % 100) * 0.25f, -float(i) / 64.0f, 0.5f};
    o.parentIndex = i % 10 == 0 ? -1 : i - 1;
    o.scripts = i % 5 == 0 ? std::vector<std::string>{"PlayerController", "S" + std::to_string(i)}
                           : std::vector<std::string>{};
    std::vector<std::string> fields = splitFields(formatObjectLine(state, o), '\t');
    for (const auto& [at, text] : set) fields[at] = text;
    std::string line;
    for (size_t k = 0; k < fields.size(); ++k) line += (k > 0 ? "\t" : "") + fields[k];
    return line;
}

TEST_F(SceneFileParts, LargeFilesReadAsOnOneThread) {
    const char* triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    writeFile("Files/a.obj", triangle);
    writeFile("Files/b.obj", triangle);
    const uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    ASSERT_TRUE(commonWritePngArgb(path("Files/t1.png"), pixels, 2, 2));
    ASSERT_TRUE(commonWritePngArgb(path("Files/t2.png"), pixels, 2, 2));

    // Well over four parts' worth of lines, with the loads spread over all
    // of them and lines of every other kind between the object lines.
    std::string bytes = "\xEF\xBB\xBFVIZORUROVO_SCENE\t1\r\n";
    std::string filler;
    for (int i = 0; i < 8191; ++i) filler += "\xC3\xA9";
    const int count = 6000;
    for (int i = 0; i < count; ++i) {
        std::vector<std::pair<size_t, std::string>> set;
        if (i == 10 || i == 4500) set = {{11, "file:Files/b.obj"}};
        if (i == 4000) set = {{11, "file:Files/a.obj"}};
        if (i == 4950) set = {{11, "file:Files/a.obj"}, {57, "1"}};  // a Text object loads it all the same
        if (i == 4900) set = {{11, "file:Files/gone.obj"}};
        if (i == 200) set = {{37, "1"}, {40, "Files/t2.png"}};
        if (i == 4800) set = {{37, "1"}, {40, "Files/t1.png"}};
        if (i == 5900) set = {{37, "1"}, {40, "Files/gone.png"}};
        const std::string line = objectLine(state, i, set);
        switch (i % 500) {
        case 1: bytes += "PROJECT\tx\r\n\r\n"; break;
        case 2: bytes += "O\tshort\tline\n"; break;
        case 3: bytes += "\xEF\xBB\xBF" + line + "\r\n"; break;  // a mark inside the file is no mark
        case 4: bytes += filler + line + "\r\n"; break;          // the second piece is the object line
        case 5: bytes += line.substr(0, line.find("\tbuiltin:Cube")) + "\r\n"; break;  // 11 fields only
        default: break;
        }
        bytes += line + (i % 3 == 0 ? "\n" : "\r\n");
    }
    ASSERT_GT(bytes.size(), size_t(1) << 20) << "too small to be read in several parts";

    const Outcome one = readWith(1, bytes);
    // Every line, and the second pieces of the over-long lines.
    ASSERT_EQ(one.lines.size(), size_t(count) + size_t(count / 500));
    auto meshOf = [&](const std::string& name) {
        for (size_t k = 0; k < one.lines.size(); ++k)
            if (one.lines[k].starts_with("O\t" + name + "\t")) return one.meshes[k];
        return -100;
    };
    EXPECT_EQ(meshOf("Object 10"), kBuiltinMeshCount) << "b.obj is named first";
    EXPECT_EQ(meshOf("Object 4000"), kBuiltinMeshCount + 1);
    EXPECT_EQ(meshOf("Object 4500"), kBuiltinMeshCount);
    EXPECT_EQ(meshOf("Object 4950"), -1) << "a Text object";
    EXPECT_EQ(one.meshSources.size(), size_t(kBuiltinMeshCount + 2));
    EXPECT_EQ(one.status, "Texture image se nepodarilo nacist.");
    for (int threads : {2, 3, 8}) {
        const Outcome many = readWith(threads, bytes);
        EXPECT_TRUE(many == one) << threads << " threads";
        if (many.lines.size() != one.lines.size()) continue;
        for (size_t i = 0; i < one.lines.size(); ++i)
            ASSERT_EQ(many.lines[i], one.lines[i]) << "object " << i << ", " << threads << " threads";
    }
}

TEST_F(SceneFileParts, ManyObjectsWriteTheBytesOfOneThread) {
    state.textures.resize(1);
    state.textures[0].sourcePath = root + "/Files/t.png";
    for (int i = 0; i < 5000; ++i) {
        SceneObject o;
        o.name = "Object\t" + std::to_string(i);
        o.position = {float(i) * 0.001f, -float(i), 1e10f};
        o.textureIndex = i % 3 == 0 ? 0 : -1;
        o.scripts = {"A", std::to_string(i)};
        o.scriptCount = 2;
        state.objects.push_back(o);
    }
    setRenderThreadCount(1);
    const std::string one = sceneFileBytes(state);
    const std::string prefab = objectFileBytes(state, {"VIZORUROVO_PREFAB\t1"}, state.objects);
    std::string expected = "\xEF\xBB\xBFVIZORUROVO_SCENE\t1\r\n";
    for (const SceneObject& o : state.objects) expected += formatObjectLine(state, o) + "\r\n";
    EXPECT_TRUE(one == expected);
    for (int threads : {2, 5, 8}) {
        setRenderThreadCount(threads);
        EXPECT_TRUE(sceneFileBytes(state) == one) << threads << " threads";
        EXPECT_TRUE(objectFileBytes(state, {"VIZORUROVO_PREFAB\t1"}, state.objects) == prefab) << threads;
    }
}

}  // namespace
