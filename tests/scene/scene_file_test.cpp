/*
 * Checks that a scene survives being written to a file and read back, and what the reader does
 * with unusual or broken files. Fixed cases pin the exact bytes, line ends, over-long lines, the
 * fallback template and the selection. Generated scenes cover combinations of fields:
 * randomScene() returns the scene to write together with the scene the reader should produce, and
 * expectSameObjects() compares the two through the line writer. The last tests repeat the round
 * trip under a locale with a decimal comma and interrupt a save at each of its steps.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "core/project_io.h"
#include "platform/platform.h"
#include "scene/object_line.h"
#include "scene/scene_file.h"
#include "scene_fixture.h"

namespace {

// The UTF-8 byte order mark. The writer puts it before the header, but the reader also accepts
// files without it.
constexpr const char* kBom = "\xEF\xBB\xBF";

SceneObject named(const std::string& name, int parent = -1) {
    SceneObject o;
    o.name = name;
    o.parentIndex = parent;
    return o;
}

// Every field the files keep, compared through the writer (which the field
// tables pin down), plus the two the line does not carry directly.
void expectSameObjects(const EditorState& state, const std::vector<SceneObject>& expected,
                       const std::vector<SceneObject>& actual) {
    // The sizes must agree before the loop indexes both lists. ASSERT leaves only this helper, so
    // a caller that wants to stop has to check HasFailure() itself.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(formatObjectLine(state, actual[i]), formatObjectLine(state, expected[i])) << "object " << i;
        // The count is compared with the list read from the file, not with the expected object, so
        // the two cannot drift apart unnoticed.
        EXPECT_EQ(actual[i].scriptCount, int(actual[i].scripts.size()));
        EXPECT_EQ(actual[i].scripts, expected[i].scripts);
    }
}

// A scene that keeps the record's invariants, with values the file keeps
// exactly (multiples of 1/64), script names without ';' and paths inside the
// project. Returns the scene as the reader must give it back.
std::vector<SceneObject> randomScene(std::mt19937& rng, const std::string& root, std::vector<SceneObject>& expected) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto coin = [&] { return pick(0, 1) == 1; };
    // Picks a whole number of 64ths. 1/64 is 0.015625, which fits exactly into six decimals, so
    // writing a value as text and reading it back loses nothing.
    auto value = [&](int lo, int hi) { return float(pick(lo * 64, hi * 64)) / 64.0f; };
    // Joins up to six pieces, among them characters of two and three bytes, and may return an
    // empty string. With allowBreaks it sometimes ends in the characters that sanitizeField() has
    // to deal with.
    auto text = [&](bool allowBreaks) {
        static const char* pieces[] = {"a", "Box", " ", "_", "7", "\xC3\xA9", "\xE2\x82\xAC", "-", ";"};
        std::string t;
        for (int k = pick(0, 6); k > 0; --k) t += pieces[pick(0, 8)];
        if (allowBreaks && coin()) t += "\t\r\n";
        return t;
    };
    // Paths are either empty or below the project root, which is what the round trip can restore.
    auto path = [&] { return coin() ? std::string() : root + "/Files/p" + std::to_string(pick(0, 99)) + ".prefab"; };

    const int count = pick(1, 12);
    std::vector<SceneObject> scene;
    expected.clear();
    for (int i = 0; i < count; ++i) {
        SceneObject o;
        o.name = text(true);
        o.position = {value(-50, 50), value(-50, 50), value(-50, 50)};
        o.rotation = {value(-3, 3), value(-3, 3), value(-3, 3)};
        o.scale = {value(0, 4), value(0, 4), value(0, 4)};
        o.meshIndex = pick(-1, 6);
        o.hasAnimation = coin();
        // The check for i > 0 comes first because the first object would otherwise ask for a
        // number between 0 and -1, an invalid range.
        o.parentIndex = i > 0 && coin() ? pick(0, i - 1) : -1;  // parents come first: a forest
        // One draw decides all four flags, so at most one of them is set; kind 0 leaves an
        // ordinary object.
        const int kind = pick(0, 4);
        o.isEntity = kind == 1;
        o.isCamera = kind == 2;
        o.isLight = kind == 3;
        o.isText = kind == 4;
        o.hasShape = coin();
        o.hasColorScript = coin();
        o.transformExpanded = coin();
        o.shapeExpanded = coin();
        o.colorScriptExpanded = coin();
        o.animationExpanded = coin();
        o.animationType = pick(0, 2);
        o.animationSpeed = value(0, 4);
        for (int k = pick(0, 3); k > 0; --k) {
            // The leading S keeps the name from being empty. The semicolon has to be removed
            // afterwards because text() may supply one.
            std::string s = "S" + text(false);
            std::erase(s, ';');
            o.scripts.push_back(s);
        }
        o.scriptCount = int(o.scripts.size());
        o.color = PackedColor(pick(0, 0xFFFFFF));
        o.matte = value(0, 1);
        o.gloss = value(0, 1);
        o.colorWheelOpen = coin();
        o.hasCollision = coin();
        o.hasGravitation = coin();
        o.collisionExpanded = coin();
        o.gravitationExpanded = coin();
        o.gravityVelocity = value(-20, 20);
        o.gravityStrength = value(4, 18);
        o.hasTexture = coin();  // no image: stays as it is
        o.textureExpanded = coin();
        o.textureRepeat = coin();
        o.hasRigidbody = coin();
        o.rigidbodyExpanded = coin();
        // The smallest pick gives 7/64 = 0.109375; 6/64 = 0.09375 would already be below the
        // limit.
        o.mass = float(pick(7, 640)) / 64.0f;  // at least 0.1
        o.drag = value(0, 5);
        // Unlike a prefab, a scene file keeps motion, so these values stay in the expected object
        // too.
        o.velocity = {value(-9, 9), value(-9, 9), value(-9, 9)};
        o.active = coin();
        o.collectTargetName = text(true);
        o.collectPrefabPath = path();
        o.sourcePrefabPath = path();
        o.spawnerPrefabPath = path();
        o.cameraExpanded = coin();
        o.backgroundWheelOpen = coin();
        o.backgroundColor = PackedColor(pick(0, 0xFFFFFF));
        o.backgroundBrightness = value(0, 1);
        o.textExpanded = coin();
        o.text = text(true);
        o.textSize = value(4, 180);
        // These corrections must come after the random picks and before the object is stored,
        // because both the scene and the expected copy are taken from the corrected object.
        if (o.isText) {
            o.meshIndex = -1;
            o.hasShape = false;
        }
        if (o.hasRigidbody) o.hasCollision = true;
        scene.push_back(o);

        // What the file loses: tabs and line breaks of texts, the mesh of
        // objects without one.
        SceneObject back = o;
        back.name = sanitizeField(o.name);
        back.collectTargetName = sanitizeField(o.collectTargetName);
        back.text = sanitizeField(o.text);
        // A text object keeps -1, but any other object written without a mesh comes back with mesh
        // 0.
        if (back.meshIndex < 0 && !back.isText) back.meshIndex = 0;
        expected.push_back(back);
    }
    return scene;
}

TEST_F(SceneFileTest, WritesHeaderAndObjectLinesAsUtf8WithCrLf) {
    state.objects = {named("A"), named("B", 0)};
    const std::string file = path("Files/Scenes/Main.scene");  // the folder does not exist yet
    ASSERT_TRUE(writeSceneFile(state, file, kAnyFolder));
    const std::string bytes = readBytes(file);
    // The last object line is also closed with CRLF, so the file does not end in the middle of a
    // line.
    const std::string expected = std::string(kBom) + "VIZORUROVO_SCENE\t1\r\n" + formatObjectLine(state, state.objects[0]) +
                                 "\r\n" + formatObjectLine(state, state.objects[1]) + "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST_F(SceneFileTest, ReadsObjectsAndClampsTheSelection) {
    state.objects = {named("A"), named("B", 0)};
    const std::string file = path("two.scene");
    ASSERT_TRUE(writeSceneFile(state, file, kAnyFolder));
    state.objects.clear();
    // A selection outside the scene shows that the old value is not carried over by the read.
    state.selectedObject = 5;
    ASSERT_TRUE(readSceneFile(state, file));
    ASSERT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.objects[1].name, "B");
    EXPECT_EQ(state.objects[1].parentIndex, 0);
    EXPECT_EQ(state.selectedObject, 1) << "the template's selection 2 clamped to the last object";
    EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount));
}

TEST_F(SceneFileTest, FileWithoutObjectsGivesTheBasicTemplate) {
    // A bare header, an empty file and a file with only unusable lines all count as readable, so
    // the read succeeds and replaces the old object.
    for (const char* content : {"VIZORUROVO_SCENE\t1\r\n", "", "garbage\nO\tshort\n"}) {
        state.objects = {named("old")};
        ASSERT_TRUE(readSceneFile(state, writeFile("empty.scene", content)));
        ASSERT_EQ(state.objects.size(), 6u) << content;
        EXPECT_EQ(state.objects[0].name, "Game Camera");
        EXPECT_EQ(state.selectedObject, 2);
    }
}

TEST_F(SceneFileTest, UnreadableFileChangesNothing) {
    state.objects = {named("keep")};
    state.selectedObject = 0;
    state.undoStack.push_back(state.objects);
    EXPECT_FALSE(readSceneFile(state, path("missing.scene")));
    // A folder can be named as a path too and must fail like a missing file, before objects,
    // selection or undo steps are touched.
    EXPECT_FALSE(readSceneFile(state, path("Files")));
    ASSERT_EQ(state.objects.size(), 1u);
    EXPECT_EQ(state.objects[0].name, "keep");
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_EQ(state.undoStack.size(), 1u);
}

TEST_F(SceneFileTest, AcceptsLfWithoutMarkAndSkipsOtherLines) {
    SceneObject a = named("A");
    // The header, the PROJECT line and the empty line yield no objects. The last line ends in two
    // carriage returns, and both must be dropped.
    const std::string content = "VIZORUROVO_SCENE\t1\nPROJECT\tx\n" + formatObjectLine(state, a) + "\n\n" +
                                formatObjectLine(state, named("B")) + "\r\r\n";
    ASSERT_TRUE(readSceneFile(state, writeFile("lf.scene", content)));
    ASSERT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.objects[0].name, "A");
    EXPECT_EQ(state.objects[1].name, "B");
    EXPECT_EQ(state.objects[1].textSize, 18.0f) << "line ends are not part of the last field";
}

TEST_F(SceneFileTest, LongLinesAreReadInPiecesOfCodePoints) {
    // 8191 two-byte characters fill the first piece exactly; the rest of the
    // same line is then read as a line of its own.
    std::string filler;
    // The piece length counts code points, not bytes: this filler is 8191 characters but 16382
    // bytes long. Cutting by bytes would move the cut and lose the Tail object.
    for (size_t i = 0; i < kSceneLinePiece; ++i) filler += "\xC3\xA9";
    const std::string tail = formatObjectLine(state, named("Tail"));
    ASSERT_TRUE(readSceneFile(state, writeFile("long.scene", "H\n" + filler + tail + "\r\n")));
    // The filler piece is skipped like any other line, and the piece after it starts exactly at
    // the object line.
    ASSERT_EQ(state.objects.size(), 1u);
    EXPECT_EQ(state.objects[0].name, "Tail");

    const std::vector<std::string> pieces = sceneFileLines(filler + "x\r\n");
    // The line end closes the second piece and does not add an empty third one.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], filler);
    EXPECT_EQ(pieces[1], "x");

    // A name longer than a piece cuts the object line: it is no object line.
    ASSERT_TRUE(readSceneFile(state, writeFile("name.scene", formatObjectLine(state, named(std::string(9000, 'n'))))));
    // The name alone has 9000 characters, more than the 8191 of a piece. Neither half is a
    // complete object line, so the template's six objects appear.
    EXPECT_EQ(state.objects.size(), 6u);
}

TEST_F(SceneFileTest, GeneratedScenesSurviveWriteAndRead) {
    // The fixed seed repeats the same scenes on each run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 rng(20261218);
    for (int round = 0; round < 60; ++round) {
        std::vector<SceneObject> expected;
        state.objects = randomScene(rng, root, expected);
        const std::string file = path("round.scene");
        ASSERT_TRUE(writeSceneFile(state, file, kAnyFolder));
        ASSERT_TRUE(readSceneFile(state, file));
        expectSameObjects(state, expected, state.objects);
        // Stops at the first failing round and names it; otherwise later rounds would bury the
        // message.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

TEST_F(SceneFileTest, SceneWrittenUnderAGermanLocaleReadsBackIdentical) {
    std::mt19937 rng(7);
    std::vector<SceneObject> expected;
    const std::vector<SceneObject> scene = randomScene(rng, root, expected);
    const std::string file = path("de.scene");

    // If the locale is missing, setlocale() changes nothing, so the test can leave here without
    // restoring anything.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
    // Sets the C++ global locale as well, so that streams created from now on are affected and not
    // just the C functions.
    std::locale::global(std::locale("de_DE.UTF-8"));
    state.objects = scene;
    // A known negative fraction is put in both scenes so that its exact text can be searched for
    // below. The generator makes at least one object, so index 0 exists.
    state.objects[0].position.x = -0.5f;
    expected[0].position.x = -0.5f;
    // The results are kept in variables because an ASSERT here would return at once and leave the
    // German locale set for the tests that follow.
    const bool written = writeSceneFile(state, file, kAnyFolder);
    const bool read = written && readSceneFile(state, file);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");

    ASSERT_TRUE(written);
    ASSERT_TRUE(read);
    // The decimal sign must be a point; a comma from the locale would make this search fail.
    EXPECT_NE(readBytes(file).find("\t-0.500000\t"), std::string::npos);
    expectSameObjects(state, expected, state.objects);
}

TEST_F(SceneFileTest, InterruptedSaveLeavesTheOldOrTheNewFile) {
    const std::string file = path("Files/Main.scene");
    state.objects = {named("Old")};
    ASSERT_TRUE(writeSceneFile(state, file, kAnyFolder));
    const std::string oldBytes = readBytes(file);
    state.objects = {named("New"), named("Second")};
    // A complete save of the new scene supplies the bytes to compare with. It goes outside the
    // Files folder, so it does not disturb the count of files below.
    EditorState probe = state;
    ASSERT_TRUE(writeSceneFile(probe, path("probe.scene"), kAnyFolder));
    const std::string newBytes = readBytes(path("probe.scene"));

    // Each pass makes one step of the save fail. Every pass must report failure, even if the new
    // content has already reached its place.
    for (int step = 1; step <= kSafeWriteSteps; ++step) {
        platformSetSafeWriteFailStep(step);
        const bool ok = writeSceneFile(state, file, kAnyFolder);
        // Step 0 switches the forced failure off again before anything is checked, so it cannot
        // affect later saves.
        platformSetSafeWriteFailStep(0);
        EXPECT_FALSE(ok) << "step " << step;
        const std::string bytes = readBytes(file);
        // Both contents are allowed because the step decides whether the file was already
        // replaced, and a pass may start from the new file left by an earlier one.
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "step " << step << " left a partial file";
        // Nothing but the scene may remain in its folder.
        size_t entries = 0;
        for (auto& entry : std::filesystem::directory_iterator(path("Files"))) entries += entry.is_regular_file();
        EXPECT_EQ(entries, 1u) << "step " << step << " left a temporary file";
    }
}

}  // namespace
