/*
 * Checks how one scene object is turned into a tab-separated line and back, and how lines are cut
 * into fields. Most tests start from kBoxFields, the line of a default object named Box, change a
 * few fields by index, parse them and look at the object. Shorter lines stand for older layouts,
 * where absent fields take defaults or are worked out from others. The last two tests cover the
 * splitting functions on their own, the second against a simple character loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scene/object_line.h"
#include "scene_fixture.h"

namespace {


// The first count fields of the Box line. It copies a range and does not pad, so count must not
// exceed the 61 fields there are.
std::vector<std::string> boxFields(size_t count) {
    return std::vector<std::string>(kBoxFields.begin(), kBoxFields.begin() + long(count));
}

using ObjectLineTest = SceneFileTest;

TEST_F(ObjectLineTest, DefaultBoxWritesTheSixtyOneFields) {
    SceneObject box;
    box.name = "Box";
    std::string out;
    writeObjectLine(state, out, box);
    // Without two characters the size minus 2 below would wrap round to a huge number.
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    const std::vector<std::string> fields = splitFields(out.substr(0, out.size() - 2), '\t');
    // Ends the test on a wrong count, before the loop uses the same index on kBoxFields.
    ASSERT_EQ(fields.size(), size_t(kObjectLineFields));
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], kBoxFields[i]) << "field " << i;
}

// A line needs at least 30 fields and a first field of exactly "O"; even a trailing space makes it
// another kind. A refused line must leave the object as it was, which the name shows.
TEST_F(ObjectLineTest, RejectsShortLinesAndOtherKinds) {
    SceneObject o;
    o.name = "untouched";
    EXPECT_FALSE(parseObjectLine(state, boxFields(29), o));
    std::vector<std::string> other = kBoxFields;
    other[0] = "P";
    EXPECT_FALSE(parseObjectLine(state, other, o));
    other[0] = "O ";
    EXPECT_FALSE(parseObjectLine(state, other, o));
    EXPECT_EQ(o.name, "untouched");
}

TEST_F(ObjectLineTest, OldestThirtyFieldLineTakesDefaults) {
    SceneObject o;
    // The line ends before the script field, yet the old list must go: parsing into a used object
    // resets what the line does not mention.
    o.scripts = {"left over"};
    std::vector<std::string> fields = boxFields(30);
    fields[24] = "2.5";
    ASSERT_TRUE(parseObjectLine(state, fields, o));
    EXPECT_EQ(o.name, "Box");
    EXPECT_EQ(o.animationSpeed, 2.5f);
    EXPECT_FALSE(o.hasCollision);
    EXPECT_TRUE(o.scripts.empty());
    EXPECT_EQ(o.scriptCount, 0);
    EXPECT_FALSE(o.hasTexture);
    EXPECT_EQ(o.textureIndex, -1);
    EXPECT_FALSE(o.hasRigidbody);
    EXPECT_EQ(o.mass, 1.0f);
    EXPECT_EQ(o.backgroundColor, kDefaultBackgroundColor);
    EXPECT_FALSE(o.isText);
    EXPECT_EQ(o.text, "Text");
    EXPECT_EQ(o.textSize, 18.0f);
}

// Field 31 holds the collision flag. When the line is too short to have it, collision is worked
// out from the name "Ground", the ground mesh, or a name starting with "Platform". The match is
// case-sensitive and only at the start, so "ground" and "MyPlatform" get none. With 32 fields the
// stored 0 wins over the name.
TEST_F(ObjectLineTest, OldLinesGiveGroundAndPlatformsCollision) {
    struct Case {
        const char* name;
        const char* mesh;
        size_t fields;
        bool collision;
    } cases[] = {
        {"Ground", "builtin:Cube", 30, true},
        {"Floor", "builtin:Ground", 31, true},
        {"Platform_02", "builtin:Cube", 30, true},
        {"MyPlatform", "builtin:Cube", 30, false},
        {"ground", "builtin:Cube", 30, false},
        {"Ground", "builtin:Cube", 32, false},  // field 31 exists and says 0
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields = boxFields(c.fields);
        fields[1] = c.name;
        fields[11] = c.mesh;
        SceneObject o;
        ASSERT_TRUE(parseObjectLine(state, fields, o));
        EXPECT_EQ(o.hasCollision, c.collision) << c.name << " with " << c.fields << " fields";
    }
}

// With 52 fields, 50 is the source prefab and 51 the spawner's. The full line puts the collect
// prefab at 50 and moves the other two up by one, so the field count decides what an index means.
TEST_F(ObjectLineTest, PrefabPathFieldsHaveTwoLayouts) {
    std::vector<std::string> old = boxFields(52);
    old[50] = "Files/Car.prefab";
    old[51] = "Files/Coin.prefab";
    SceneObject o;
    ASSERT_TRUE(parseObjectLine(state, old, o));
    EXPECT_EQ(o.sourcePrefabPath, root + "/Files/Car.prefab");
    EXPECT_EQ(o.spawnerPrefabPath, root + "/Files/Coin.prefab");
    EXPECT_EQ(o.collectPrefabPath, "");

    std::vector<std::string> current = kBoxFields;
    current[50] = "Files/A.prefab";
    // Backslashes become forward slashes before the path is joined to the project root.
    current[51] = "Files\\B.prefab";  // written on Windows
    current[52] = "Files/C.prefab";
    ASSERT_TRUE(parseObjectLine(state, current, o));
    EXPECT_EQ(o.collectPrefabPath, root + "/Files/A.prefab");
    EXPECT_EQ(o.sourcePrefabPath, root + "/Files/B.prefab");
    EXPECT_EQ(o.spawnerPrefabPath, root + "/Files/C.prefab");
}

// Two different rules meet here. A number outside the range goes to the nearest limit, so mass -5
// gives 0.1 and text size 500 gives 180. A text that gives no usable number, such as "abc", "nan",
// "1e999" or an empty field, takes the field's default instead: matte "nan" is 0.72, not a limit.
// Leading spaces, a plus sign and trailing letters are accepted.
TEST_F(ObjectLineTest, ClampsAndFieldDefaults) {
    struct Case {
        size_t field;
        const char* text;
        // A pointer to member lets one table check different float fields of the object.
        float SceneObject::*member;
        float expected;
    } cases[] = {
        {43, "0", &SceneObject::mass, 0.1f},
        {43, "-5", &SceneObject::mass, 0.1f},
        {43, "abc", &SceneObject::mass, 1.0f},
        {44, "7", &SceneObject::drag, 5.0f},
        {44, "-1", &SceneObject::drag, 0.0f},
        {60, "2", &SceneObject::textSize, 4.0f},
        {60, "500", &SceneObject::textSize, 180.0f},
        {27, "-3", &SceneObject::matte, 0.0f},
        {28, "1.5", &SceneObject::gloss, 1.0f},
        {56, "9", &SceneObject::backgroundBrightness, 1.0f},
        {24, "1.5xyz", &SceneObject::animationSpeed, 1.5f},
        {24, "  -2e1", &SceneObject::animationSpeed, -20.0f},
        {24, "+0.5", &SceneObject::animationSpeed, 0.5f},
        {24, "", &SceneObject::animationSpeed, 1.0f},
        {24, "nan", &SceneObject::animationSpeed, 1.0f},
        {24, "1e999", &SceneObject::animationSpeed, 1.0f},
        {36, "x", &SceneObject::gravityStrength, 9.8f},
        {27, "nan", &SceneObject::matte, 0.72f},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields = kBoxFields;
        fields[c.field] = c.text;
        SceneObject o;
        ASSERT_TRUE(parseObjectLine(state, fields, o));
        EXPECT_EQ(o.*c.member, c.expected) << "field " << c.field << " = \"" << c.text << "\"";
    }
}

TEST_F(ObjectLineTest, IntegerAndFlagTexts) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12}, {" -3", -3}, {"+4", 4}, {"7abc", 7}, {"", -1}, {"x1", -1},
        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
    };
    // The fallback -1 comes back when no digits are found. Otherwise the leading number counts,
    // "7abc" being 7, and values too large for an int stop at its limits.
    for (const Case& c : cases) EXPECT_EQ(parseIntField(c.text, -1), c.expected) << c.text;

    std::vector<std::string> fields = kBoxFields;
    fields[12] = "-1";  // any non-zero int is true
    fields[17] = "junk";  // no number: the default (true)
    // Any non-zero number sets the flag. Field 31 below says no collision, but Rigidbody turns it
    // on regardless.
    fields[41] = "2";
    fields[31] = "0";
    SceneObject o;
    ASSERT_TRUE(parseObjectLine(state, fields, o));
    EXPECT_TRUE(o.hasAnimation);
    EXPECT_TRUE(o.hasShape);
    EXPECT_TRUE(o.hasRigidbody);
    EXPECT_TRUE(o.hasCollision) << "Rigidbody implies Collision";
}

// Colours are stored in decimal with red in the high byte: 16711680 is 255 * 65536, or 0xFF0000.
// Only the low 24 bits are kept on reading, so -1, all bits set, becomes 0xFFFFFF.
TEST_F(ObjectLineTest, ColoursAreTwentyFourBit) {
    std::vector<std::string> fields = kBoxFields;
    fields[26] = "16711680";
    fields[55] = "-1";
    SceneObject o;
    ASSERT_TRUE(parseObjectLine(state, fields, o));
    EXPECT_EQ(o.color, 0xFF0000u);
    EXPECT_EQ(o.backgroundColor, 0xFFFFFFu);

    SceneObject blue;
    blue.color = 0x0000FF;
    EXPECT_EQ(splitFields(formatObjectLine(state, blue), '\t')[26], "255");
}

// The Box line also names a cube and has its shape flag on; the text flag at field 57 overrides
// both.
TEST_F(ObjectLineTest, TextObjectLosesItsShape) {
    std::vector<std::string> fields = kBoxFields;
    fields[57] = "1";
    SceneObject o;
    ASSERT_TRUE(parseObjectLine(state, fields, o));
    EXPECT_EQ(o.meshIndex, -1);
    EXPECT_FALSE(o.hasShape);
}

TEST_F(ObjectLineTest, TextFieldsAndScripts) {
    SceneObject o;
    o.name = "Tab\there";
    // CR and LF are replaced one by one, so the text reads back with two spaces. Such characters
    // are lost for good in a round trip, while script names without them return unchanged.
    o.text = "two\r\nlines";
    o.collectTargetName = "Coin\t1";
    o.scripts = {"PlayerController", "Custom Script 01"};
    o.scriptCount = 2;
    const std::string line = formatObjectLine(state, o);
    const std::vector<std::string> fields = splitFields(line, '\t');
    ASSERT_EQ(fields.size(), size_t(kObjectLineFields));
    EXPECT_EQ(fields[25], "2");
    EXPECT_EQ(fields[30], "PlayerController;Custom Script 01");

    SceneObject back;
    ASSERT_TRUE(parseObjectLine(state, fields, back));
    EXPECT_EQ(back.name, "Tab here");
    EXPECT_EQ(back.text, "two  lines");
    EXPECT_EQ(back.collectTargetName, "Coin 1");
    EXPECT_EQ(back.scripts, o.scripts);
    EXPECT_EQ(back.scriptCount, 2);

    std::vector<std::string> split = kBoxFields;
    split[30] = "A;B";
    split[25] = "7";  // ignored: the count follows the list
    ASSERT_TRUE(parseObjectLine(state, split, back));
    EXPECT_EQ(back.scripts, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(back.scriptCount, 2);
}

// A path inside the project loses the root when written and gets it back when read. One outside
// stays absolute, and an empty path stays empty both ways instead of turning into the root.
TEST_F(ObjectLineTest, PathsAreStoredRelativeToTheProject) {
    SceneObject o;
    o.collectPrefabPath = root + "/Files/Coin.prefab";
    o.spawnerPrefabPath = "/elsewhere/Tree.prefab";
    const std::vector<std::string> fields = splitFields(formatObjectLine(state, o), '\t');
    EXPECT_EQ(fields[50], "Files/Coin.prefab");
    EXPECT_EQ(fields[51], "");
    EXPECT_EQ(fields[52], "/elsewhere/Tree.prefab");
    SceneObject back;
    ASSERT_TRUE(parseObjectLine(state, fields, back));
    EXPECT_EQ(back.collectPrefabPath, o.collectPrefabPath);
    EXPECT_EQ(back.sourcePrefabPath, "");
    EXPECT_EQ(back.spawnerPrefabPath, "/elsewhere/Tree.prefab");
}

// There is always one piece more than there are separators, so an empty line gives one empty piece
// and a trailing tab gives an empty last one.
TEST(SplitFields, KeepsEmptyPieces) {
    struct Case {
        const char* line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\tb", {"a", "b"}},
        {"a\t", {"a", ""}},
        {"\t\t", {"", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitFields(c.line, '\t'), c.pieces) << c.line;
    EXPECT_EQ(sanitizeField("a\tb\nc\rd"), "a b c d");
}

// The cuts are found eight bytes at a time: lines of every length with
// separators at every place, bytes of every value beside them, against a
// plain walk over the characters; and the fixed array keeps only its first
// pieces while counting them all.
TEST(SplitFields, EveryFormGivesThePlainPieces) {
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::string line(size_t(rng() % 90), 'x');
        for (char& c : line) {
            const unsigned pick = rng() % 6;
            // Byte 0x89 is a tab (0x09) with the top bit set, so it catches a search that ignores
            // that bit. One in six is a tab, one in six any byte, and half are plain letters.
            c = pick == 0 ? '\t' : pick == 1 ? char(rng() % 256) : pick == 2 ? char(0x89) : 'a';
        }
        std::vector<std::string> plain(1);
        for (const char c : line) {
            if (c == '\t') plain.emplace_back();
            else plain.back() += c;
        }
        ASSERT_EQ(splitFields(line, '\t'), plain);
        ASSERT_EQ(countFields(line, '\t'), plain.size());
        const size_t enough = rng() % 12;
        // With a limit the count may stop early, so it can be below the true number. It only has
        // to answer correctly whether there are at least that many pieces.
        const size_t counted = countFields(line, '\t', enough);
        ASSERT_EQ(counted >= enough, plain.size() >= enough);
        ASSERT_LE(counted, plain.size());
        std::vector<std::string_view> views;
        splitFieldViews(line, '\t', views);
        // The views point into line, so they are copied to strings here while it is still alive
        // and unchanged.
        ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), plain);
        std::string_view first[5];
        // The array holds five pieces but the return value counts them all, so a line with nine
        // pieces returns 9 and fills five. That is why the loop below stops at the smaller of the
        // two.
        const size_t count = splitFieldViews(line, '\t', first, std::size(first));
        ASSERT_EQ(count, plain.size());
        for (size_t i = 0; i < std::min(count, std::size(first)); ++i) ASSERT_EQ(first[i], plain[i]);
    }
}

}  // namespace
