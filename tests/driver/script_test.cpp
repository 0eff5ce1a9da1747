/*
 * Feeds script text to parseScript() and checks the commands that come out, or the error message,
 * without running anything. parseOk() and parseError() call the parser with testContext(), whose
 * fixed base folder and variables keep the results independent of the machine. Input commands
 * carry ready-made window messages, which describe() spells as short strings so that one table row
 * can hold a whole expected sequence. The later tests read the fields that the other kinds of
 * command fill in.
 */
#include <gtest/gtest.h>

#include <map>

#include "headless_driver/script.h"

namespace {

ScriptContext testContext() {
    ScriptContext c;
    c.baseDir = "/start/here";
    // Takes the place of the process environment. An empty optional means the variable is not set,
    // which the parser reports as an error, while a set variable gives its text.
    c.lookup = [](const std::string& name) -> std::optional<std::string> {
        // Static, so the map is built once and the lambda needs no capture; the context can be
        // returned and used after this function has ended.
        static const std::map<std::string, std::string> env = {{"DIR", "/tmp/e2e"}, {"SPACED", "a b"}};
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    return c;
}

std::vector<ScriptCommand> parseOk(const std::string& script) {
    std::vector<ScriptCommand> out;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
    // and the commands are returned anyway. Callers therefore assert the number of commands before
    // they index into them.
    EXPECT_TRUE(parseScript(script, testContext(), out, error)) << error;
    return out;
}

std::string parseError(const std::string& script) {
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(parseScript(script, testContext(), out, error)) << script;
    return error;
}

// A compact spelling of a message list: "D11 D41 U41 U11" and so on.
std::string describe(const std::vector<WindowMessage>& messages) {
    std::string s;
    for (const WindowMessage& m : messages) {
        if (!s.empty()) s += ' ';
        char buf[64];
        switch (m.kind) {
            // Key codes and characters are written in hexadecimal without a prefix, so Control
            // (0x11) going down is "D11". A trailing "r" marks a repeated key-down.
            case MessageKind::KeyDown: snprintf(buf, sizeof buf, "D%X%s", m.key, m.repeat ? "r" : ""); break;
            case MessageKind::KeyUp: snprintf(buf, sizeof buf, "U%X", m.key); break;
            case MessageKind::Char: snprintf(buf, sizeof buf, "C%X", m.character); break;
            case MessageKind::MouseMove: snprintf(buf, sizeof buf, "move(%d,%d)", m.x, m.y); break;
            case MessageKind::LeftDown: snprintf(buf, sizeof buf, "ld(%d,%d)", m.x, m.y); break;
            case MessageKind::LeftUp: snprintf(buf, sizeof buf, "lu(%d,%d)", m.x, m.y); break;
            case MessageKind::LeftDoubleClick: snprintf(buf, sizeof buf, "dbl(%d,%d)", m.x, m.y); break;
            case MessageKind::RightDown: snprintf(buf, sizeof buf, "rd(%d,%d)", m.x, m.y); break;
            case MessageKind::RightUp: snprintf(buf, sizeof buf, "ru(%d,%d)", m.x, m.y); break;
            case MessageKind::Destroy: snprintf(buf, sizeof buf, "destroy"); break;
            // Only the number of paths is shown; their text is compared in
            // PathsAreQuotedExpandedAndMadeAbsolute.
            case MessageKind::DropFiles: snprintf(buf, sizeof buf, "drop%zu", m.paths.size()); break;
            // A kind without a spelling here, such as MouseWheel, still leaves a mark, so an
            // unexpected message makes the comparison fail instead of vanishing.
            default: snprintf(buf, sizeof buf, "?"); break;
        }
        s += buf;
    }
    return s;
}

TEST(DriverScript, InputCommandsQueueTheirMessages) {
    struct Case {
        const char* line;
        const char* messages;
    };
    // `key` sends only the key-down and `press` sends both halves. Modifiers go down before the
    // key and come up after it in reverse order, so ctrl+shift+Z is 11, 10, 5A down and then 5A,
    // 10, 11 up. They are released even when the key itself stays down, as in "key ctrl+S". The
    // literal "\xFF" "a" is split because the compiler would otherwise read the letter as a
    // further hex digit.
    const Case cases[] = {
        {"move 10 -20", "move(10,-20)"},
        {"down 1 2", "ld(1,2)"},
        {"up 1 2", "lu(1,2)"},
        {"dbl 5 6", "dbl(5,6)"},
        {"rdown 3 4", "rd(3,4)"},
        {"rup 3 4", "ru(3,4)"},
        {"click 7 8", "ld(7,8) lu(7,8)"},
        {"rclick 7 8", "rd(7,8) ru(7,8)"},
        {"key W", "D57"},
        {"key W repeat", "D57r"},
        {"keyup W", "U57"},
        {"press ESCAPE", "D1B U1B"},
        {"press F12", "D7B U7B"},
        {"press 0", "D30 U30"},
        {"key ctrl+S", "D11 D53 U11"},
        {"press shift+TAB", "D10 D9 U9 U10"},
        {"press ctrl+shift+Z", "D11 D10 D5A U5A U10 U11"},
        {"keyup ctrl+A", "D11 U41 U11"},
        {"hold ctrl", "D11"},
        {"release shift", "U10"},
        {"type a b", "C61 C20 C62"},
        {"type  x", "C20 C78"},               // everything after the first space
        {"type \xC3\xA9\xE2\x82\xAC", "CE9 C20AC"},  // one message per code point
        {"type \xFF" "a", "CFFFD C61"},       // a stray byte is not dropped silently
        {"close", "destroy"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds = parseOk(c.line);
        // One script line is one command however many messages it queues: the press of
        // ctrl+shift+Z holds six.
        ASSERT_EQ(cmds.size(), 1u) << c.line;
        EXPECT_EQ(cmds[0].kind, CommandKind::Input) << c.line;
        EXPECT_EQ(describe(cmds[0].messages), c.messages) << c.line;
    }
}

TEST(DriverScript, KeyNamesAreTheDocumentedSet) {
    struct Case {
        const char* name;
        int code;
    };
    // Letters and digits have their ASCII codes, and the F-keys count up from 0x70, so F12 is 0x70
    // + 11 = 0x7B. A name that is no key gives -1.
    const Case cases[] = {
        {"A", 0x41}, {"Z", 0x5A}, {"0", 0x30}, {"9", 0x39}, {"F1", 0x70}, {"F9", 0x78}, {"F10", 0x79},
        {"F12", 0x7B}, {"TAB", 0x09}, {"DELETE", 0x2E}, {"ESCAPE", 0x1B}, {"RETURN", 0x0D}, {"BACK", 0x08},
        {"SPACE", 0x20}, {"SHIFT", 0x10}, {"CONTROL", 0x11}, {"LEFT", 0x25}, {"RIGHT", 0x27}, {"UP", 0x26},
        {"DOWN", 0x28}, {"HOME", 0x24}, {"END", 0x23},
        // Not key names: lower case, out-of-range F-keys, leading zeros, words
        // (a lone F is the letter).
        {"a", -1}, {"F0", -1}, {"F13", -1}, {"F01", -1}, {"F", 0x46}, {"ENTER", -1}, {"", -1}, {"AB", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeForName(c.name), c.code) << c.name;
}

TEST(DriverScript, MalformedLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1 2", "error line 1: unknown command \"jump\""},
        {"frame\n\n# note\nmove 1", "error line 4: usage: move X Y"},
        {"move a 2", "error line 1: coordinates must be integers"},
        {"click 1 2 3", "error line 1: usage: click X Y"},
        {"press Q1", "error line 1: unknown key \"Q1\""},
        {"press ctrl+", "error line 1: unknown key \"\""},
        {"key A again", "error line 1: expected \"repeat\" after the key name"},
        {"press A repeat", "error line 1: usage: press NAME"},
        {"hold alt", "error line 1: expected ctrl or shift"},
        {"type", "error line 1: usage: type TEXT"},
        {"frame -1", "error line 1: the frame count must be an integer of at least 0"},
        {"frame two", "error line 1: the frame count must be an integer of at least 0"},
        {"resize 100", "error line 1: usage: resize W H"},
        {"resize -1 5", "error line 1: the size must be two integers of at least 0"},
        {"answer-box maybe", "error line 1: expected yes, no or cancel"},
        {"answer-open yes", "error line 1: expected ok or fail"},
        {"answer-folder a b", "error line 1: usage: answer-folder [PATH|--picker]"},
        {"wheel 1", "error line 1: usage: wheel DX DY"},
        {"wheel 0 up", "error line 1: the wheel turns must be integers"},
        {"print picker now", "error line 1: usage: print picker"},
        {"drop", "error line 1: usage: drop PATH..."},
        {"shot", "error line 1: usage: shot FILE"},
        {"print", "error line 1: usage: print status|title|cursor|picker|presented|state [KEY...]|object N"},
        {"print weather", "error line 1: unknown print target \"weather\""},
        {"print status now", "error line 1: usage: print status"},
        {"print state objects nonsense", "error line 1: unknown state key \"nonsense\""},
        {"print object one", "error line 1: the object index must be an integer"},
        {"drop \"a b", "error line 1: unterminated double quote"},
        {"drop ${NOPE}/x", "error line 1: environment variable NOPE is not set"},
        {"drop ${DIR", "error line 1: unterminated ${ in argument"},
        {"expect-status ${}", "error line 1: empty variable name in ${}"},
        {"drop ${A-B}", "error line 1: bad variable name \"A-B\""},
    };
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    for (const Case& c : cases) EXPECT_EQ(parseError(c.script), c.error) << c.script;
}

TEST(DriverScript, CommentsBlankLinesAndLineEndsAreSkipped) {
    std::vector<ScriptCommand> cmds = parseOk("# heading\r\n\r\n   \n  frame 3\r\n\t# indented comment\nprint status\r\n");
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, CommandKind::Frame);
    EXPECT_EQ(cmds[0].count, 3);
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[1].kind, CommandKind::PrintStatus);
    EXPECT_EQ(cmds[1].line, 6);
}

TEST(DriverScript, PathsAreQuotedExpandedAndMadeAbsolute) {
    // After the C++ escapes are undone, the last drop argument reads "say \"hi\"", where the
    // backslashes keep the inner quotes as text. Relative paths start at /start/here and have
    // their dots resolved, so ../up/./x.bmp becomes /start/up/x.bmp. ${DIR}/t.png is absolute once
    // expanded and ignores the base folder.
    std::vector<ScriptCommand> cmds = parseOk(
        "drop \"my file.obj\" ${DIR}/t.png ../up/./x.bmp \"say \\\"hi\\\"\"\n"
        "answer-folder ${SPACED}\n"
        "answer-folder\n"
        "shot /abs/shot.png\n");
    ASSERT_EQ(cmds.size(), 4u);
    // All four paths travel in a single drop message, in the order written.
    ASSERT_EQ(cmds[0].messages.size(), 1u);
    const std::vector<std::string> expected = {"/start/here/my file.obj", "/tmp/e2e/t.png", "/start/up/x.bmp",
                                               "/start/here/say \"hi\""};
    EXPECT_EQ(cmds[0].messages[0].paths, expected);
    // An expanded value is one argument even when it holds spaces.
    ASSERT_TRUE(cmds[1].folder.has_value());
    EXPECT_EQ(*cmds[1].folder, "/start/here/a b");
    // No path leaves the optional empty, the value that headlessQueueFolderAnswer() takes as a
    // cancelled dialog.
    EXPECT_FALSE(cmds[2].folder.has_value());
    EXPECT_EQ(cmds[3].path, "/abs/shot.png");
}

TEST(DriverScript, TextCommandsKeepTheirTextAsWritten) {
    // Unlike path arguments, this text is not split or unquoted: the double space and the quotes
    // survive, and only the variable is expanded. A missing text is allowed and means an empty
    // one, whereas a bare `type` is an error.
    std::vector<ScriptCommand> cmds = parseOk(
        "expect-status Projekt otevren: ${DIR}  \"quoted\"\n"
        "expect-title\n"
        "expect-title VizoRurovo - Projects\n");
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, CommandKind::ExpectStatus);
    EXPECT_EQ(cmds[0].text, "Projekt otevren: /tmp/e2e  \"quoted\"");
    EXPECT_EQ(cmds[1].kind, CommandKind::ExpectTitle);
    EXPECT_EQ(cmds[1].text, "");
    EXPECT_EQ(cmds[2].text, "VizoRurovo - Projects");
}

TEST(DriverScript, RunningAndReadingCommandsCarryTheirArguments) {
    std::vector<ScriptCommand> cmds = parseOk(
        "frame\nframe 0\nresize 0 0\nresize 800 600\nanswer-box cancel\nanswer-open fail\n"
        "print state objects camera\nprint state\nprint object -1\nprint cursor\nprint title\n");
    ASSERT_EQ(cmds.size(), 11u);
    // A bare `frame` means one frame, while an explicit 0 is kept as 0.
    EXPECT_EQ(cmds[0].count, 1);
    EXPECT_EQ(cmds[1].count, 0);
    EXPECT_EQ(cmds[2].kind, CommandKind::Resize);
    EXPECT_EQ(cmds[2].width, 0);
    EXPECT_EQ(cmds[3].width, 800);
    EXPECT_EQ(cmds[3].height, 600);
    EXPECT_EQ(cmds[4].box, BoxAnswer::Cancel);
    EXPECT_FALSE(cmds[5].openSucceeds);
    EXPECT_EQ(cmds[6].keys, (std::vector<std::string>{"objects", "camera"}));
    // Without key names the list is empty, and that is no error.
    EXPECT_TRUE(cmds[7].keys.empty());
    EXPECT_EQ(cmds[8].kind, CommandKind::PrintObject);
    // The parser asks only for an integer, so a negative index passes through unchanged.
    EXPECT_EQ(cmds[8].index, -1);
    EXPECT_EQ(cmds[9].kind, CommandKind::PrintCursor);
    EXPECT_EQ(cmds[10].kind, CommandKind::PrintTitle);
}

TEST(DriverScript, TheWheelTurnsWhereTheMouseWasLastMoved) {
    // The parser remembers the last move while it reads and writes that position into each wheel
    // message, starting from 0,0. The wheel after "move 10 20" and "click 5 5" is therefore at
    // 10,20.
    std::vector<ScriptCommand> cmds = parseOk("wheel 0 1\nmove 10 20\nclick 5 5\nwheel 2 -3\nmove -4 7\nwheel 0 1\n");
    ASSERT_EQ(cmds.size(), 6u);
    struct Expected {
        // Index into cmds; the wheel commands are the entries 0, 3 and 5.
        size_t command;
        int x, y, dx, dy;
    };
    // A click sends no move, so the wheel stays where the last move left it.
    for (Expected e : {Expected{0, 0, 0, 0, 1}, Expected{3, 10, 20, 2, -3}, Expected{5, -4, 7, 0, 1}}) {
        ASSERT_EQ(cmds[e.command].messages.size(), 1u);
        const WindowMessage& m = cmds[e.command].messages[0];
        EXPECT_EQ(m.kind, MessageKind::MouseWheel);
        EXPECT_EQ(m.x, e.x) << e.command;
        EXPECT_EQ(m.y, e.y) << e.command;
        EXPECT_EQ(m.wheelX, e.dx) << e.command;
        EXPECT_EQ(m.wheelY, e.dy) << e.command;
    }
}

TEST(DriverScript, AnswerFolderCanOpenTheInAppPicker) {
    // Only the exact word --picker selects the in-app picker; ./--picker is resolved like any
    // other relative path.
    std::vector<ScriptCommand> cmds = parseOk("answer-folder --picker\nanswer-folder ./--picker\nprint picker\n");
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, CommandKind::AnswerFolder);
    EXPECT_TRUE(cmds[0].picker);
    // A cancel answer has no folder either, so code that reads the command must look at `picker`
    // to tell the two apart.
    EXPECT_FALSE(cmds[0].folder.has_value());
    // A folder of that name is still a folder when written as a path.
    EXPECT_FALSE(cmds[1].picker);
    EXPECT_EQ(cmds[1].folder, std::optional<std::string>("/start/here/--picker"));
    EXPECT_EQ(cmds[2].kind, CommandKind::PrintPicker);
}

}  // namespace
