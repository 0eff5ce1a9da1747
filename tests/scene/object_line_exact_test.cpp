// The object line's exact text, pinned down for awkward objects and awkward
// lines: the fast writer and the in-place reader must give the very bytes and
// objects the files have always had.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "scene/object_line.h"
#include "scene/scene_file.h"
#include "scene_fixture.h"

namespace {

// Serves both as a value to write and as the upward direction for nextafter when halfway points
// are built.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using ObjectLineExact = SceneFileTest;

// Three objects cover the writer's edges: one with nearly every field changed, one with empty
// texts and extreme integers, and one with indices that point at nothing. The expected lines are
// literals, so a change in field order, rounding or defaults shows up as a difference in bytes.
TEST_F(ObjectLineExact, AwkwardObjectsWriteTheirExactLines) {
    // Makes index 7 a valid mesh with a tab in its path and index 0 a valid texture. Mesh 99 and
    // texture 5, used further down, stay out of range.
    state.meshSources.resize(8);
    state.meshSources[7] = root + "/Files/m\tx.obj";
    state.textures.resize(1);
    state.textures[0].sourcePath = root + "/Files/Images/t.png";

    SceneObject everything;
    // Tab, CR and LF would break the line apart, so each becomes one space, while the UTF-8 bytes
    // pass through unchanged.
    everything.name = "N\xC3\xA1zev\twith\rCR\nLF \xE2\x82\xAC";
    everything.position = {1e20f, -0.0f, 0.005f};
    everything.rotation = {1e-7f, FLT_MAX, -FLT_MAX};
    // As a float, 5e-7 lies just below half a millionth, so it prints as 0.000000, and its
    // negative keeps the sign as -0.000000. 123456.789f is really 123456.7890625, a tie that goes
    // to the even digit and gives 123456.789062.
    everything.scale = {5e-7f, -5e-7f, 123456.789f};
    everything.meshIndex = 7;
    everything.hasAnimation = true;
    everything.parentIndex = 12345;
    everything.isEntity = everything.isCamera = everything.isLight = true;
    everything.hasShape = false;
    everything.hasColorScript = true;
    everything.transformExpanded = everything.shapeExpanded = false;
    everything.colorScriptExpanded = everything.animationExpanded = false;
    everything.animationType = -7;
    everything.animationSpeed = 0.0078125f;  // an exact tie at the sixth decimal
    // Names are joined with semicolons and an inner semicolon is not escaped, giving "A B;;C;D;"
    // before the last name. The count field still says 4, taken from the object.
    everything.scripts = {"A\tB", "", "C;D", "\xC3\xA9"};
    everything.scriptCount = 4;
    everything.color = 0xFFFFFF;
    everything.matte = 1.0f / 3;
    everything.gloss = 1;
    everything.colorWheelOpen = everything.hasCollision = everything.hasGravitation = true;
    everything.collisionExpanded = everything.gravitationExpanded = false;
    everything.gravityVelocity = -1e-7f;
    everything.gravityStrength = 1099511627776.0f;
    everything.hasTexture = true;
    everything.textureExpanded = false;
    everything.textureRepeat = true;
    everything.texturePath = root + "/Files/tex\r\n.png";
    everything.hasRigidbody = true;
    everything.rigidbodyExpanded = false;
    // 2^24 + 1 does not fit a float, so the value is already 16777216 before it is written.
    everything.mass = 16777217.0f;
    everything.drag = 2.5e-6f;
    // The writer spells these inf, -inf and nan. The reader takes no such value and falls back to
    // the field's default, as the line cases below show.
    everything.velocity = {kInf, -kInf, kNaN};
    everything.active = false;
    everything.collectTargetName = "Coin\t\t";
    everything.collectPrefabPath = root + "/Files/c.prefab";
    everything.sourcePrefabPath = "/outside/s.prefab";
    // A path equal to the project root has nothing left once made relative, so its field comes out
    // empty.
    everything.spawnerPrefabPath = root;
    everything.cameraExpanded = false;
    everything.backgroundWheelOpen = true;
    everything.backgroundColor = 0;
    everything.backgroundBrightness = 0.0000015f;
    everything.isText = true;
    everything.textExpanded = false;
    everything.text = "\t";
    everything.textSize = 1e15f;

    SceneObject empty;
    empty.name = "";
    empty.text = "";
    empty.meshIndex = -1;
    empty.textureIndex = 0;  // no path of its own: the texture's path is stored
    // Written as a subtraction because 2147483648 alone does not fit an int, so negating it would
    // not give an int constant.
    empty.parentIndex = -2147483647 - 1;
    empty.scripts = {""};
    empty.scriptCount = 1;
    empty.animationType = 2147483647;
    // The writer prints all 32 bits, 4294967295; cutting colours to 24 bits is done on reading.
    empty.color = 0xFFFFFFFFu;

    SceneObject small;
    small.meshIndex = 99;    // no such mesh: stored as the cube
    small.textureIndex = 5;  // no such texture: nothing stored
    small.position = {FLT_MIN, 1e-45f, 4294967296.0f};
    small.rotation = {0.1f, 9.8f, -0.08f};
    // The sign of a NaN is kept in the text, as "-nan". 1e15f prints as 999999986991104, the exact
    // value of the nearest float.
    small.scale = {-kNaN, 1099511562240.0f, 1e15f};

    const std::pair<const SceneObject*, const char*> cases[] = {
        {&everything,
         "O\tN\xC3\xA1zev with CR LF \xE2\x82\xAC\t100000002004087734272.000000\t-0.000000\t0.005000\t0.000000\t"
         "340282346638528859811704183484516925440.000000\t-340282346638528859811704183484516925440.000000\t"
         "0.000000\t-0.000000\t123456.789062\tfile:Files/m x.obj\t1\t12345\t1\t1\t1\t0\t1\t0\t0\t0\t0\t-7\t"
         "0.007812\t4\t16777215\t0.333333\t1.000000\t1\tA B;;C;D;\xC3\xA9\t1\t1\t0\t0\t-0.000000\t"
         "1099511627776.000000\t1\t0\t1\tFiles/tex  .png\t1\t0\t16777216.000000\t0.000002\tinf\t-inf\tnan\t0\t"
         "Coin  \tFiles/c.prefab\t/outside/s.prefab\t\t0\t1\t0\t0.000002\t1\t0\t \t999999986991104.000000"},
        {&empty,
         "O\t\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t1.000000\t1.000000\t1.000000\t"
         "builtin:Cube\t0\t-2147483648\t0\t0\t0\t1\t0\t1\t1\t1\t1\t2147483647\t1.000000\t1\t4294967295\t"
         "0.720000\t0.180000\t0\t\t0\t0\t1\t1\t0.000000\t9.800000\t0\t1\t0\tFiles/Images/t.png\t0\t1\t"
         "1.000000\t0.050000\t0.000000\t0.000000\t0.000000\t1\t\t\t\t\t1\t0\t2957849\t1.000000\t0\t1\t\t18.000000"},
        {&small,
         "O\t\t0.000000\t0.000000\t4294967296.000000\t0.100000\t9.800000\t-0.080000\t-nan\t1099511562240.000000\t"
         "999999986991104.000000\tbuiltin:Cube\t0\t-1\t0\t0\t0\t1\t0\t1\t1\t1\t1\t0\t1.000000\t0\t12897614\t"
         "0.720000\t0.180000\t0\t\t0\t0\t1\t1\t0.000000\t9.800000\t0\t1\t0\t\t0\t1\t1.000000\t0.050000\t"
         "0.000000\t0.000000\t0.000000\t1\t\t\t\t\t1\t0\t2957849\t1.000000\t0\t1\tText\t18.000000"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(formatObjectLine(state, *cases[i].first), cases[i].second) << "case " << i;
        // The text already in the string must survive, which shows that writeObjectLine appends.
        // It also adds the CR LF that formatObjectLine leaves out.
        std::string out = "before";
        writeObjectLine(state, out, *cases[i].first);
        EXPECT_EQ(out, std::string("before") + cases[i].second + "\r\n") << "case " << i;
    }
}

// The default Box line (kBoxFields) with some fields replaced, cut or extended to n fields.
using FieldTexts = std::vector<std::pair<size_t, std::string>>;

// Resizes before replacing, so every index in the set must be below n. Beyond the 61 Box fields
// the new ones are empty strings.
std::vector<std::string> boxWith(size_t n, const FieldTexts& set) {
    std::vector<std::string> fields = kBoxFields;
    fields.resize(n);
    for (const auto& [i, text] : set) fields[i] = text;
    return fields;
}

// Joins the texts as they are, without cleaning them, so awkward input reaches the reader
// unchanged.
std::string joined(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "\t" : "") + fields[i];
    return line;
}

// Each line is read and the object written back, so a case shows the reader's result as text.
// Fields not named in the written list must equal the Box line, which is how a fallback to the
// default is checked: "nan" at field 4 has no entry and so must come back as 0.000000.
TEST_F(ObjectLineExact, AwkwardLinesReadAsTheyAlwaysHave) {
    struct Case {
        size_t fields;
        FieldTexts read;     // replaced in the default Box line
        bool accepted;
        FieldTexts written;  // how the object read writes back, against the Box line
        int scriptCount;
    };
    // Numbers are read as far as they make sense: "1.5abc" gives 1.5 and "0x10" gives 0. Parent
    // index 2147483648 stops at 2147483647, but a background colour of twenty nines becomes 0.
    // Velocity needs all three fields, so 48 fields give 1, 2, 3 and 47 give zeros. Fields 50 and
    // 51 of a 52-field line move to 51 and 52 when written. A texture that cannot be found keeps
    // its path but loses its flag, and an unknown mesh becomes the cube.
    const Case cases[] = {
        {61, {}, true, {}, 0},
        {29, {}, false, {}, 0},
        {61, {{0, "o"}}, false, {}, 0},
        {30,
         {{24, "1.5abc"}, {2, ""}, {3, "-"}, {4, "nan"}, {5, "inf"}, {6, "1e400"}, {7, "+-1"}, {8, "0x10"},
          {9, ".5"}, {10, "5."}},
         true,
         {{8, "0.000000"}, {9, "0.500000"}, {10, "5.000000"}, {24, "1.500000"}},
         0},
        {30, {{1, "Platform 1"}}, true, {{1, "Platform 1"}, {31, "1"}}, 0},
        {31, {{30, "A;;B;"}, {25, "9"}}, true, {{25, "4"}, {30, "A;;B;"}}, 4},
        {61,
         {{2, "  12"}, {3, "1e-50"}, {4, "-.5e-2"}, {5, "00000000000000000001.5"},
          {6, "123456789012345678901234567890.5"}, {7, "0.1234567"}, {8, "16777217.000000"}, {9, "-0.000000"},
          {10, "1E5"}, {24, "1.0000005"}, {35, "3.4028236e38"},
          {36, "340282346638528859811704183484516925440.000000"}, {43, "0.0999999"}, {44, "4.9999999"},
          {56, "0.9999999"}, {60, "179.9999999"}},
         true,
         {{2, "12.000000"}, {4, "-0.005000"}, {5, "1.500000"}, {6, "123456789182729271864492818432.000000"},
          {7, "0.123457"}, {8, "16777216.000000"}, {9, "-0.000000"}, {10, "100000.000000"},
          {36, "340282346638528859811704183484516925440.000000"}, {43, "0.100000"}, {44, "5.000000"},
          {60, "180.000000"}},
         0},
        {61,
         {{13, "2147483648"}, {23, "-0"}, {26, "  +255xyz"}, {55, "99999999999999999999"}, {12, "0x1"}, {14, "-"},
          {15, " 1"}, {2, "0.000001"}, {3, "-0.0000005"}, {4, "8388608.5"}, {5, "0.3333333333333333333333333"},
          {6, "1e10"}, {7, "-1e-5"}},
         true,
         {{2, "0.000001"}, {3, "-0.000000"}, {4, "8388608.000000"}, {5, "0.333333"}, {6, "10000000000.000000"},
          {7, "-0.000010"}, {13, "2147483647"}, {15, "1"}, {26, "255"}, {55, "0"}},
         0},
        {61,  // nearly the writer's own form
         {{2, "1.00a000"}, {3, "-.000000"}, {4, "+1.500000"}, {5, "1234567890.000000"}, {6, " 2.000000"},
          {7, "12345678.9999995"}, {8, "-1.000000x"}, {9, "1.0000000"}},
         true,
         {{2, "1.000000"}, {3, "-0.000000"}, {4, "1.500000"}, {5, "1234567936.000000"}, {6, "2.000000"},
          {7, "12345679.000000"}, {8, "-1.000000"}},
         0},
        {48, {{45, "1"}, {46, "2"}, {47, "3"}}, true, {{45, "1.000000"}, {46, "2.000000"}, {47, "3.000000"}}, 0},
        {47, {{45, "1"}, {46, "2"}}, true, {}, 0},
        {52, {{50, "Files/a.prefab"}, {51, ""}}, true, {{51, "Files/a.prefab"}}, 0},
        {53,
         {{50, "Files/a.prefab"}, {51, "Files/b.prefab"}, {52, "/abs/c.prefab"}},
         true,
         {{50, "Files/a.prefab"}, {51, "Files/b.prefab"}, {52, "/abs/c.prefab"}},
         0},
        {60, {{59, ""}, {57, "1"}, {41, "1"}, {31, "0"}}, true, {{17, "0"}, {31, "1"}, {41, "1"}, {57, "1"}, {59, ""}}, 0},
        {62,
         {{61, "extra"}, {11, "builtin:Plane"}, {1, "\xC3\xA9\xE2\x82\xAC"}},
         true,
         {{1, "\xC3\xA9\xE2\x82\xAC"}, {11, "builtin:Plane"}},
         0},
        {61, {{40, "Files/missing.png"}, {37, "1"}, {11, "nonsense"}}, true, {{40, "Files/missing.png"}}, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string line = joined(boxWith(c.fields, c.read));
        // Through the whole reader, with both line ends.
        for (const char* end : {"\r\n", "\n"}) {
            // The header carries a byte order mark and its own CR LF, so only the object line's
            // ending varies. Reading succeeds even for a refused line; the scene then holds the
            // template's six objects instead of one.
            ASSERT_TRUE(readSceneBytes(state, "\xEF\xBB\xBFVIZORUROVO_SCENE\t1\r\n" + line + end));
            if (!c.accepted) {
                EXPECT_EQ(state.objects.size(), 6u) << "case " << i << ": no object line, the basic template";
                continue;
            }
            ASSERT_EQ(state.objects.size(), 1u) << "case " << i;
            EXPECT_EQ(formatObjectLine(state, state.objects[0]), joined(boxWith(61, c.written))) << "case " << i;
            EXPECT_EQ(state.objects[0].scriptCount, c.scriptCount) << "case " << i;
        }
        // And the line on its own, as its fields.
        SceneObject o;
        // Given ready-made fields, the parser must accept and refuse the same cases as the file
        // reader.
        EXPECT_EQ(parseObjectLine(state, boxWith(c.fields, c.read), o), c.accepted) << "case " << i;
    }
}

// The "%.6f" text of a float, written however the writer likes, is the C
// conversion's; and reading it back gives the float the C conversion gives.
TEST(FloatFieldText, MatchesTheCConversionsBothWays) {
    // The fixed seed makes every run test the same values, so a failure can be repeated.
    std::mt19937 rng(4242);
    std::vector<float> values = {0.0f, -0.0f, 0.0000005f, 0.0000015f, 0.0000025f, 0.0078125f, -0.0078125f,
                                 8388608.5f, 16777216.0f, 1099511627776.0f, 1099511627775.0f, 2199023255552.0f,
                                 FLT_MAX, FLT_MIN, -FLT_MIN, 1e-45f, 9.8f, 0.72f, 0.18f, 0.05f};
    for (int i = 0; i < 200000; ++i) {
        // Three in four keep their sign and mantissa but get an exponent field of 103 to 162,
        // which is 2^-24 up to just under 2^36. The rest use all 32 random bits, so infinities,
        // NaNs and denormals can occur too.
        uint32_t bits = uint32_t(rng());
        // Mostly the magnitudes a scene holds, some from the whole range.
        if (i % 4 != 0) bits = (bits & 0x807FFFFFu) | (uint32_t(103 + rng() % 60) << 23);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    for (float v : values) {
        char expected[64];
        // The longest text is FLT_MAX with a minus sign: 39 digits, a point and six decimals, 47
        // characters in all, which fits the buffer.
        const auto [end, error] = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::fixed, 6);
        ASSERT_EQ(error, std::errc());
        const std::string text(expected, end);
        std::string written;
        appendFloatField(written, v);
        ASSERT_EQ(written, text) << "bits " << std::hex << std::bit_cast<uint32_t>(v);

        float reference = 0.0f;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), reference);
        // Infinities and NaNs are checked for writing only, because the reader answers them with
        // the fallback.
        if (read.ec != std::errc() || !std::isfinite(reference)) continue;
        // The fallback is a value that would stand out if the parser wrongly refused a good text.
        // Comparing bits also tells -0 from 0, which == would not.
        const float parsed = parseFloatField(text, 12345.0f);
        ASSERT_EQ(std::bit_cast<uint32_t>(parsed), std::bit_cast<uint32_t>(reference)) << text;
    }
    // Six-decimal texts that are not a float's own text: any number of them,
    // and the exact halfway points between two floats (from 2^18 on those
    // have six decimals), which round to the even one.
    std::vector<std::string> texts;
    for (int i = 0; i < 100000; ++i) {
        // Units are millionths. Adding 1000000 to the remainder and dropping the first digit keeps
        // leading zeros: 5000042 becomes "5" and "000042", so 5.000042.
        const uint64_t units = rng() % 20000000000ull;
        texts.push_back(std::to_string(units / 1000000) + "." + std::to_string(1000000 + units % 1000000).substr(1));
        // Builds a random float from a full 23-bit mantissa, at least 2^18 and below 2^34. The
        // midpoint to its upper neighbour needs one bit more, which a double holds exactly.
        const float low = std::ldexp(1.0f + float(rng() % 8388608) / 8388608.0f, 18 + int(rng() % 16));
        const double half = (double(low) + double(std::nextafter(low, kInf))) / 2;
        char buffer[64];
        // One millionth below the midpoint must round to the lower float and one above to the
        // upper, so a parser that drops late digits fails here.
        for (const double value : {half, half - 0.000001, half + 0.000001}) {
            std::snprintf(buffer, sizeof buffer, "%.6f", value);
            texts.push_back(buffer);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each pass above adds four texts, so the exact midpoints and their upper neighbours fall
        // on odd places and get the minus sign.
        const std::string text = (i % 2 ? "-" : "") + texts[i];
        float reference = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), reference);
        ASSERT_EQ(std::bit_cast<uint32_t>(parseFloatField(text, 1.0f)), std::bit_cast<uint32_t>(reference)) << text;
    }
}

}  // namespace
