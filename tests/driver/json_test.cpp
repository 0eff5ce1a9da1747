/*
 * Checks the JSON writer from single values up to the editor state built with it. The first tests
 * cover string escapes, number format and the placing of commas; the later ones fill an
 * EditorState and compare what stateJson and objectJson make of it. Much of the comparison is on
 * exact text, so key order and number format are part of what is fixed here. sampleState is shared
 * by the state tests, and a change to it changes their expected text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "headless_driver/json_writer.h"
#include "headless_driver/state_json.h"

namespace {

TEST(DriverJson, StringsAreEscapedIntoValidJson) {
    struct Case {
        // A std::string, not a char pointer, so that a case can hold a NUL byte: the five bytes of
        // nul, NUL and x are given with their length.
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\a\\b", "\"C:\\\\a\\\\b\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"\b\f", "\"\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"/", "\"/\""},                                        // needs no escape
        {"\x7f", "\"\x7f\""},                                  // DEL is legal in JSON
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},  // kept as UTF-8
        {"\xFF", "\"\\ufffd\""},                               // not UTF-8 at all
        {"a\xC3", "\"a\\ufffd\""},                             // truncated sequence
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                    // overlong encoding of '/'
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},         // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // above U+10FFFF
    };
    // Malformed input gets one replacement per byte, not one per sequence: C0 AF gives two and F4
    // 90 80 80 gives four.
    for (const Case& c : cases) EXPECT_EQ(jsonQuoted(c.in), c.out) << c.in;
}

TEST(DriverJson, FloatsHaveNineSignificantDigitsAndNonFiniteIsNull) {
    struct Case {
        double value;
        const char* out;
    };
    // Nine significant digits are enough to read a float back exactly. 0.1f widened to double is
    // about 0.10000000149, which becomes 0.100000001. 123456789 just fits in nine digits, while
    // 1e10 needs eleven and takes the exponent form.
    const Case cases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {-10.0, "-10"},
        {double(0.1f), "0.100000001"},
        {double(-0.24f), "-0.239999995"},
        {double(9.8f), "9.80000019"},
        {123456789.0, "123456789"},
        {1e10, "1e+10"},
        {1.5e-7, "1.5e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        // A new writer for each case, because text gathers everything written to it.
        JsonWriter w;
        jsonFloat(w, c.value);
        EXPECT_EQ(w.text, c.out) << c.value;
    }
}

TEST(DriverJson, CommasAndColonsFollowTheNesting) {
    JsonWriter w;
    jsonBeginObject(w);
    jsonKey(w, "a");
    jsonBeginArray(w);
    // Closing the empty array must leave the outer object knowing that it has a member, so that a
    // comma comes before "b".
    jsonEndArray(w);
    jsonKey(w, "b");
    jsonBeginArray(w);
    jsonInt(w, 1);
    jsonBeginObject(w);
    jsonEndObject(w);
    // The second object in the array needs a comma in front, while its own first key "c" must not
    // get one.
    jsonBeginObject(w);
    jsonKey(w, "c");
    jsonNull(w);
    jsonKey(w, "d");
    jsonBool(w, false);
    jsonEndObject(w);
    // Back in the array after a nested object has closed: the comma depends on the array's state,
    // not on the object's.
    jsonString(w, "e");
    jsonEndArray(w);
    jsonKey(w, "f");
    jsonBool(w, true);
    jsonEndObject(w);
    EXPECT_EQ(w.text, R"({"a":[],"b":[1,{},{"c":null,"d":false},"e"],"f":true})");
}

// A small state that differs from the defaults wherever a key could be
// written from the wrong field.
EditorState sampleState() {
    EditorState s;
    s.statusLine = "Hotovo \"ok\"";
    s.selectedObject = 1;
    s.objects.resize(2);
    s.objects[0].name = "Cube";
    s.objects[1].name = "Ball";
    s.objects[1].position = {1.5f, -2.0f, 0.25f};
    s.objects[1].scripts = {"a.cpp", "b.cpp"};
    // The count is a field beside the vector, so it is set to match the two names above.
    s.objects[1].scriptCount = 2;
    s.objects[1].textureIndex = 3;
    s.undoStack.resize(3);
    // 0x57 is 87 and 0x25 is 37. They are set in falling order, so the expected [37,87] shows that
    // the output goes by key code.
    s.keyDown[0x57] = true;
    s.keyDown[0x25] = true;
    s.viewportRect = {230, 42, 1040, 688};
    s.meshes.resize(2);
    s.meshes[1].vertices.resize(8);
    s.meshes[1].faces.resize(12);
    s.meshNames = {"Cube"};  // shorter than meshes: the rest are nameless
    s.textures.push_back(Texture{"/p/t.png", 4, 2, {}});
    // The largest 32-bit value would come out as -1 if it were written as a signed int.
    s.randomState = 0xFFFFFFFFu;
    s.renameOpen = true;
    s.renameText = "Nov\xC3\xBD";
    return s;
}

TEST(DriverStateJson, NamedKeysComeInTheOrderAsked) {
    EditorState s = sampleState();
    EXPECT_EQ(stateJson(s, {"undoDepth", "keyDown", "statusLine", "selectedObject", "viewportRect"}),
              R"({"undoDepth":3,"keyDown":[37,87],"statusLine":"Hotovo \"ok\"","selectedObject":1,)"
              R"("viewportRect":[230,42,1040,688]})");
    EXPECT_EQ(stateJson(s, {"meshes", "textures", "randomState"}),
              R"({"meshes":[{"name":"Cube","source":"","vertices":0,"faces":0},)"
              R"({"name":"","source":"","vertices":8,"faces":12}],)"
              R"("textures":[{"path":"/p/t.png","width":4,"height":2}],"randomState":4294967295})");
    // sampleState leaves the camera alone, so these are the default values; a pitch of -0.24f
    // shows as -0.239999995 at nine digits.
    EXPECT_EQ(stateJson(s, {"renameOpen", "renameText", "camera"}),
              "{\"renameOpen\":true,\"renameText\":\"Nov\xC3\xBD\",\"camera\":{\"position\":[0,4,-10],"
              "\"yaw\":0,\"pitch\":-0.239999995}}");
}

TEST(DriverStateJson, TheFullStateHoldsEveryKeyOnOneLine) {
    EditorState s = sampleState();
    // An empty key list asks for the whole state.
    std::string full = stateJson(s, {});
    // The quotes and colon are part of the search, so a key such as time is not found inside a
    // longer name.
    for (const std::string& key : stateKeys())
        EXPECT_NE(full.find("\"" + key + "\":"), std::string::npos) << key;
    EXPECT_EQ(full.front(), '{');
    EXPECT_EQ(full.back(), '}');
    EXPECT_EQ(full.find('\n'), std::string::npos);
    // The loop above takes its names from stateKeys itself and would not notice a key dropped from
    // there. This separate list does.
    const char* required[] = {"statusLine", "title", "projectHubShown", "gameRuntime", "playMode", "editorMode",
                              "bottomTab", "transformTool", "selectedObject", "objects", "camera", "undoDepth",
                              "clipboardFull", "projectFolder", "filesRoot", "filesFolder", "currentScenePath",
                              "fileEntries", "selectedFileEntry", "recentProjects", "meshes", "textures",
                              "viewportRect", "hierarchyWidth", "inspectorWidth", "bottomPanelHeight",
                              "blueprintNodes", "prefabPath", "prefabName", "prefabDirty", "blueprintPath",
                              "blueprintName", "blueprintDirty", "time", "score", "randomState", "keyDown"};
    for (const char* key : required) EXPECT_TRUE(isStateKey(key)) << key;
}

TEST(DriverStateJson, ObjectsCarryEveryFieldUnderItsName) {
    EditorState s = sampleState();
    std::string ball = objectJson(s, 1);
    EXPECT_EQ(ball.rfind("{\"name\":\"Ball\",\"position\":[1.5,-2,0.25],", 0), 0u) << ball;
    EXPECT_NE(ball.find("\"scripts\":[\"a.cpp\",\"b.cpp\"]"), std::string::npos);
    EXPECT_NE(ball.find("\"textureIndex\":3"), std::string::npos);
    EXPECT_NE(ball.find("\"color\":12897614"), std::string::npos);  // C4CD4E as an integer
    // These 14 characters are the "textSize" key with its quotes, the colon, 18 and the closing
    // brace, so textSize must be the last field.
    EXPECT_EQ(ball.substr(ball.size() - 14), "\"textSize\":18}");
    // Out of range either way is no object.
    EXPECT_EQ(objectJson(s, -1), "null");
    // With two objects the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(objectJson(s, 2), "null");
    // The objects key lists the same records.
    EXPECT_NE(stateJson(s, {"objects"}).find(ball), std::string::npos);
}

}  // namespace
