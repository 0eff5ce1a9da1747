/*
 * Turns the text of a driver script into a list of checked commands, and key names into key codes.
 * parseScript cuts the text into lines and hands each one to parseLine, which fills a
 * ScriptCommand with window messages or with the values its kind needs. Errors travel back through
 * LineParser: a helper records the message with fail and returns false, and its callers pass the
 * false up until parseScript stops. Nothing is executed here. Each line is parsed alone; the one
 * thing carried from line to line is the last mouse position, which parseScript keeps and copies
 * into wheel messages.
 */
#include "headless_driver/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/utf8.h"
#include "headless_driver/state_json.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

// keyCodeForName searches this table by exact, case-sensitive comparison after it has tried
// letters, digits and function keys. SHIFT and CONTROL here are keys in their own right; the
// lower-case prefixes ctrl+ and shift+ are handled by parseKeyWithModifiers.
constexpr std::array<KeyName, 14> kNamedKeys{{
    {"TAB", vk::Tab},
    {"DELETE", vk::Delete},
    {"ESCAPE", vk::Escape},
    {"RETURN", vk::Return},
    {"BACK", vk::Back},
    {"SPACE", vk::Space},
    {"SHIFT", vk::Shift},
    {"CONTROL", vk::Control},
    {"LEFT", vk::Left},
    {"RIGHT", vk::Right},
    {"UP", vk::Up},
    {"DOWN", vk::Down},
    {"HOME", vk::Home},
    {"END", vk::End},
}};

// One line being parsed: its number for errors, and the first error seen.
struct LineParser {
    int line = 0;
    // Borrowed from the caller of parseScript. It must be set before parsing starts, because
    // variable expansion and the commands that take paths dereference it.
    const ScriptContext* context = nullptr;
    std::string error;

    // Returns false in every case so that a caller can write "return p.fail(...)". The first
    // message is kept: a later call on the same line does not replace it.
    bool fail(const std::string& what) {
        if (error.empty()) error = "error line " + std::to_string(line) + ": " + what;
        return false;
    }
};

// Replaces ${NAME} at text[i] (which is '$'); appends the value to out and
// moves i past the closing brace. A '$' not followed by '{' is kept as is.
bool expandVariable(LineParser& p, std::string_view text, size_t& i, std::string& out) {
    // This also covers a '$' that is the last character of the text. i moves by one, so the scan
    // goes on with the character after it.
    if (i + 1 >= text.size() || text[i + 1] != '{') {
        out += text[i++];
        return true;
    }
    size_t close = text.find('}', i + 2);
    if (close == std::string_view::npos) return p.fail("unterminated ${ in argument");
    // For "${HOME}/a" with i at 0, close is 6, so the name is the 4 characters from position 2,
    // and i ends at 7, on the slash.
    std::string name(text.substr(i + 2, close - i - 2));
    if (name.empty()) return p.fail("empty variable name in ${}");
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return p.fail("bad variable name \"" + name + "\"");
    }
    // A context without a lookup function behaves as if no variable were set, since calling an
    // empty std::function would throw.
    std::optional<std::string> value = p.context->lookup ? p.context->lookup(name) : std::nullopt;
    if (!value) return p.fail("environment variable " + name + " is not set");
    // The value is appended as it is and not scanned again. A "${X}", a quote or a space inside it
    // is plain text, so a value with spaces stays within one argument.
    out += *value;
    i = close + 1;
    return true;
}

// Used for the commands that take free text. Quotes and backslashes mean nothing here; only '$' is
// looked at. The loop has no step of its own because both branches move i.
bool expandText(LineParser& p, std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '$') {
            if (!expandVariable(p, text, i, out)) return false;
        } else {
            out += text[i++];
        }
    }
    return true;
}

// Splits at blanks outside quotes and expands variables in the same pass. A quote switches the
// quoted state without ending the argument, so a"b c"d is the single argument ab cd.
bool splitArguments(LineParser& p, std::string_view text, std::vector<std::string>& args) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        // Blanks at the end of the line stop here, before an empty argument could be added for
        // them.
        if (i >= text.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < text.size()) {
            char c = text[i];
            if (!quoted && (c == ' ' || c == '\t')) break;
            if (c == '"') {
                quoted = !quoted;
                ++i;
            } else if (quoted && c == '\\' && i + 1 < text.size() &&
                       (text[i + 1] == '"' || text[i + 1] == '\\')) {
                arg += text[i + 1];
                i += 2;
            } else if (c == '$') {
                // Reached inside and outside quotes alike, so quoting does not prevent expansion.
                if (!expandVariable(p, text, i, arg)) return false;
            } else {
                arg += c;
                ++i;
            }
        }
        if (quoted) return p.fail("unterminated double quote");
        // An argument is added even when it is empty: "" counts as one argument, and so does a
        // variable whose value is empty. Commands that cannot use an empty argument have to test
        // for it.
        args.push_back(std::move(arg));
    }
    return true;
}

// Accepts a decimal integer that fills the whole string. "12x" fails because the conversion stops
// before the x, and a number too large for int fails through ec. value may have been written even
// when the result is false: "12x" leaves 12 in it.
bool parseInt(std::string_view s, int& value) {
    if (s.empty()) return false;
    const char* begin = s.data();
    // std::from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// Works on the text of the path alone: the file need not exist and symbolic links are not
// followed. On a POSIX system, base /w/run with ../a.png gives /w/a.png. An empty path yields the
// base folder, so callers that need a real name check for that first.
std::string absoluteFrom(const std::string& base, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(base) / p;
    return p.lexically_normal().string();
}

WindowMessage keyMessage(MessageKind kind, int key, bool repeat = false) {
    WindowMessage m;
    m.kind = kind;
    m.key = key;
    m.repeat = repeat;
    return m;
}

WindowMessage mouseMessage(MessageKind kind, int x, int y) {
    WindowMessage m;
    m.kind = kind;
    m.x = x;
    m.y = y;
    return m;
}

// The code points of a UTF-8 text; each malformed byte becomes U+FFFD so
// that `type` never silently drops input.
std::vector<uint32_t> codePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        // decode moves i past what it read. The loop relies on that, as it does not advance i
        // itself.
        uint32_t cp = utf8::decode(s, i);
        out.push_back(cp == utf8::kInvalid ? 0xFFFD : cp);
    }
    return out;
}

struct ParsedKey {
    bool ctrl = false;
    bool shift = false;
    int code = -1;
};

// The prefixes are tried in a fixed order. "ctrl+shift+Z" sets both flags and looks up Z, while
// "shift+ctrl+Z" loses only its shift+ and then fails on the unknown key "ctrl+Z".
bool parseKeyWithModifiers(LineParser& p, std::string_view name, ParsedKey& key) {
    if (name.rfind("ctrl+", 0) == 0) {
        key.ctrl = true;
        name.remove_prefix(5);
    }
    if (name.rfind("shift+", 0) == 0) {
        key.shift = true;
        name.remove_prefix(6);
    }
    key.code = keyCodeForName(name);
    if (key.code < 0) return p.fail("unknown key \"" + std::string(name) + "\"");
    return true;
}

// The key's own messages wrapped in the modifiers: CONTROL then SHIFT down,
// the key, then SHIFT and CONTROL up.
void wrapInModifiers(const ParsedKey& key, const std::vector<WindowMessage>& inner,
                     std::vector<WindowMessage>& out) {
    // "press ctrl+S" becomes Control down, S down, S up, Control up. The modifiers are released at
    // the end of the same command even for `key`, which leaves the key itself down; `hold` is the
    // command that keeps a modifier down across lines.
    if (key.ctrl) out.push_back(keyMessage(MessageKind::KeyDown, vk::Control));
    if (key.shift) out.push_back(keyMessage(MessageKind::KeyDown, vk::Shift));
    out.insert(out.end(), inner.begin(), inner.end());
    if (key.shift) out.push_back(keyMessage(MessageKind::KeyUp, vk::Shift));
    if (key.ctrl) out.push_back(keyMessage(MessageKind::KeyUp, vk::Control));
}

struct MouseCommand {
    const char* name;
    MessageKind first;
    std::optional<MessageKind> second;  // the release of click and rclick
};

// The commands that take X and Y. parseLine goes through this table, so a new one of this shape
// needs only a row here. Both messages of click and rclick get the same coordinates.
constexpr std::array<MouseCommand, 10> kMouseCommands{{
    {"move", MessageKind::MouseMove, std::nullopt},
    {"down", MessageKind::LeftDown, std::nullopt},
    {"up", MessageKind::LeftUp, std::nullopt},
    {"dbl", MessageKind::LeftDoubleClick, std::nullopt},
    {"rdown", MessageKind::RightDown, std::nullopt},
    {"rup", MessageKind::RightUp, std::nullopt},
    {"mdown", MessageKind::MiddleDown, std::nullopt},
    {"mup", MessageKind::MiddleUp, std::nullopt},
    {"click", MessageKind::LeftDown, MessageKind::LeftUp},
    {"rclick", MessageKind::RightDown, MessageKind::RightUp},
}};

// args must hold at least the command word, which is not counted; with an empty list the
// subtraction would wrap around. For `print`, the target counts as an argument, so "print object
// N" has two.
bool expectArgCount(LineParser& p, const std::vector<std::string>& args, size_t least, size_t most,
                    const std::string& usage) {
    size_t n = args.size() - 1;
    if (n < least || n > most) return p.fail("usage: " + usage);
    return true;
}

// Expects text that is not empty and has no leading blanks, as parseScript delivers it. On failure
// cmd may be partly filled and must be dropped.
bool parseLine(LineParser& p, std::string_view text, ScriptCommand& cmd) {
    size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    // Exactly one space is removed, so "type  a" with two spaces types a space and then an a.
    std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    cmd.name = std::string(word);

    // The TEXT commands keep their text as written.
    if (word == "type" || word == "expect-status" || word == "expect-title") {
        std::string expanded;
        if (!expandText(p, rest, expanded)) return false;
        if (word == "type") {
            // Tested after expansion, so a variable with an empty value is refused too. The expect
            // commands accept an empty text.
            if (expanded.empty()) return p.fail("usage: type TEXT");
            cmd.kind = CommandKind::Input;
            // One Char message per code point, with no KeyDown or KeyUp around it. Text that
            // should act as key strokes needs `press`.
            for (uint32_t cp : codePoints(expanded)) {
                WindowMessage m;
                m.kind = MessageKind::Char;
                m.character = cp;
                cmd.messages.push_back(m);
            }
        } else {
            cmd.kind = word == "expect-status" ? CommandKind::ExpectStatus : CommandKind::ExpectTitle;
            cmd.text = std::move(expanded);
        }
        return true;
    }

    std::vector<std::string> args;
    if (!splitArguments(p, text, args)) return false;
    if (args.empty()) return p.fail("empty command");
    // From here on the word is the first argument after quotes and variables were resolved, while
    // cmd.name keeps the spelling in the script. word is a view into args, so args must not be
    // changed below.
    word = args[0];

    for (const MouseCommand& mc : kMouseCommands) {
        if (word != mc.name) continue;
        if (!expectArgCount(p, args, 2, 2, std::string(mc.name) + " X Y")) return false;
        int x = 0, y = 0;
        // Negative coordinates pass, which lets a script place the mouse left of or above the
        // origin.
        if (!parseInt(args[1], x) || !parseInt(args[2], y)) return p.fail("coordinates must be integers");
        cmd.kind = CommandKind::Input;
        cmd.messages.push_back(mouseMessage(mc.first, x, y));
        if (mc.second) cmd.messages.push_back(mouseMessage(*mc.second, x, y));
        return true;
    }

    if (word == "wheel") {
        if (!expectArgCount(p, args, 2, 2, "wheel DX DY")) return false;
        WindowMessage m;
        m.kind = MessageKind::MouseWheel;
        if (!parseInt(args[1], m.wheelX) || !parseInt(args[2], m.wheelY))
            return p.fail("the wheel turns must be integers");
        cmd.kind = CommandKind::Input;
        cmd.messages.push_back(m);  // placed at the last move by parseScript
        return true;
    }

    if (word == "key" || word == "keyup" || word == "press") {
        bool isKey = word == "key";
        if (!expectArgCount(p, args, 1, isKey ? 2 : 1, isKey ? "key NAME [repeat]" : std::string(word) + " NAME"))
            return false;
        bool repeat = false;
        // Three entries can only occur for `key`, as expectArgCount has already limited the other
        // two commands to one argument.
        if (args.size() == 3) {
            if (args[2] != "repeat") return p.fail("expected \"repeat\" after the key name");
            repeat = true;
        }
        ParsedKey key;
        if (!parseKeyWithModifiers(p, args[1], key)) return false;
        std::vector<WindowMessage> inner;
        // `key` sends the down message, `keyup` the up message, and `press` fails neither test and
        // so sends both.
        if (word != "keyup") inner.push_back(keyMessage(MessageKind::KeyDown, key.code, repeat));
        if (word != "key") inner.push_back(keyMessage(MessageKind::KeyUp, key.code));
        cmd.kind = CommandKind::Input;
        wrapInModifiers(key, inner, cmd.messages);
        return true;
    }

    if (word == "hold" || word == "release") {
        if (!expectArgCount(p, args, 1, 1, std::string(word) + " ctrl|shift")) return false;
        int code = args[1] == "ctrl" ? vk::Control : args[1] == "shift" ? vk::Shift : -1;
        if (code < 0) return p.fail("expected ctrl or shift");
        cmd.kind = CommandKind::Input;
        cmd.messages.push_back(keyMessage(word == "hold" ? MessageKind::KeyDown : MessageKind::KeyUp, code));
        return true;
    }

    if (word == "drop") {
        if (args.size() < 2) return p.fail("usage: drop PATH...");
        WindowMessage m;
        m.kind = MessageKind::DropFiles;
        // All paths go into one message, in the order written, so several files arrive as a single
        // drop.
        for (size_t i = 1; i < args.size(); ++i) m.paths.push_back(absoluteFrom(p.context->baseDir, args[i]));
        cmd.kind = CommandKind::Input;
        cmd.messages.push_back(std::move(m));
        return true;
    }

    if (word == "close") {
        if (!expectArgCount(p, args, 0, 0, "close")) return false;
        WindowMessage m;
        m.kind = MessageKind::Destroy;
        cmd.kind = CommandKind::Input;
        cmd.messages.push_back(m);
        return true;
    }

    if (word == "resize") {
        if (!expectArgCount(p, args, 2, 2, "resize W H")) return false;
        if (!parseInt(args[1], cmd.width) || !parseInt(args[2], cmd.height) || cmd.width < 0 || cmd.height < 0)
            return p.fail("the size must be two integers of at least 0");
        cmd.kind = CommandKind::Resize;
        return true;
    }

    if (word == "answer-folder") {
        // With no argument, folder stays empty and picker stays false, which stands for
        // cancelling. A folder that is really called --picker can be given as ./--picker.
        if (!expectArgCount(p, args, 0, 1, "answer-folder [PATH|--picker]")) return false;
        cmd.kind = CommandKind::AnswerFolder;
        if (args.size() == 2 && args[1] == "--picker") {
            cmd.picker = true;
        } else if (args.size() == 2) {
            if (args[1].empty()) return p.fail("empty folder path");
            cmd.folder = absoluteFrom(p.context->baseDir, args[1]);
        }
        return true;
    }

    if (word == "answer-box") {
        if (!expectArgCount(p, args, 1, 1, "answer-box yes|no|cancel")) return false;
        cmd.kind = CommandKind::AnswerBox;
        if (args[1] == "yes") cmd.box = BoxAnswer::Yes;
        else if (args[1] == "no") cmd.box = BoxAnswer::No;
        else if (args[1] == "cancel") cmd.box = BoxAnswer::Cancel;
        else return p.fail("expected yes, no or cancel");
        return true;
    }

    if (word == "answer-open") {
        if (!expectArgCount(p, args, 1, 1, "answer-open ok|fail")) return false;
        // Both words are checked before the assignment below, where anything other than ok would
        // otherwise count as a failed open.
        if (args[1] != "ok" && args[1] != "fail") return p.fail("expected ok or fail");
        cmd.kind = CommandKind::AnswerOpen;
        cmd.openSucceeds = args[1] == "ok";
        return true;
    }

    if (word == "frame") {
        if (!expectArgCount(p, args, 0, 1, "frame [N]")) return false;
        cmd.kind = CommandKind::Frame;
        // The count when N is left out. "frame 0" is accepted and keeps its zero.
        cmd.count = 1;
        if (args.size() == 2 && (!parseInt(args[1], cmd.count) || cmd.count < 0))
            return p.fail("the frame count must be an integer of at least 0");
        return true;
    }

    if (word == "shot") {
        if (!expectArgCount(p, args, 1, 1, "shot FILE")) return false;
        if (args[1].empty()) return p.fail("empty file name");
        cmd.kind = CommandKind::Shot;
        cmd.path = absoluteFrom(p.context->baseDir, args[1]);
        return true;
    }

    if (word == "print") {
        // Only the presence of a target is checked here; each target checks its own number of
        // arguments below.
        if (args.size() < 2) return p.fail("usage: print status|title|cursor|picker|presented|state [KEY...]|object N");
        const std::string& what = args[1];
        if (what == "status" || what == "title" || what == "cursor" || what == "picker" || what == "presented") {
            if (!expectArgCount(p, args, 1, 1, "print " + what)) return false;
            // The last branch needs no test of its own, because the condition above lets through
            // just these five names.
            cmd.kind = what == "status"     ? CommandKind::PrintStatus
                       : what == "title"    ? CommandKind::PrintTitle
                       : what == "cursor"   ? CommandKind::PrintCursor
                       : what == "presented" ? CommandKind::PrintPresented
                                             : CommandKind::PrintPicker;
            return true;
        }
        if (what == "state") {
            cmd.kind = CommandKind::PrintState;
            for (size_t i = 2; i < args.size(); ++i) {
                // stateJson skips keys it does not know, so a misspelt key has to be caught here
                // to be reported. Order and repeats are kept as written.
                if (!isStateKey(args[i])) return p.fail("unknown state key \"" + args[i] + "\"");
                cmd.keys.push_back(args[i]);
            }
            return true;
        }
        if (what == "object") {
            if (!expectArgCount(p, args, 2, 2, "print object N")) return false;
            // The range is not checked, since the number of objects is known only when the command
            // runs. objectJson answers an invalid index with null.
            if (!parseInt(args[2], cmd.index)) return p.fail("the object index must be an integer");
            cmd.kind = CommandKind::PrintObject;
            return true;
        }
        if (what == "file") {
            if (!expectArgCount(p, args, 2, 2, "print file PATH")) return false;
            cmd.path = absoluteFrom(p.context->baseDir, args[2]);
            cmd.kind = CommandKind::PrintFile;
            return true;
        }
        return p.fail("unknown print target \"" + what + "\"");
    }

    return p.fail("unknown command \"" + std::string(word) + "\"");
}

}  // namespace

// Names are case-sensitive: "A" is a key and "a" gives -1. A single character is decided in the
// first branch and never reaches the table.
int keyCodeForName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') return vk::letter(c);
        if (c >= '0' && c <= '9') return vk::digit(c - '0');
        return -1;
    }
    if (name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        // A leading zero is refused, so F01 is not a second name for F1.
        if (name[1] == '0' || !parseInt(name.substr(1), n) || n < 1 || n > 12) return -1;
        // Relies on the codes of F1 to F12 being consecutive: F12 gives F1 + 11.
        return vk::F1 + n - 1;
    }
    for (const KeyName& k : kNamedKeys)
        if (name == k.name) return k.code;
    return -1;
}

bool parseScript(std::string_view script, const ScriptContext& context, std::vector<ScriptCommand>& out,
                 std::string& error) {
    out.clear();
    error.clear();
    int lineNumber = 0;
    size_t pos = 0;
    int mouseX = 0, mouseY = 0;  // the last `move`, where the wheel turns
    while (pos < script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(pos, end - pos);
        // For a last line without a newline, end is the size of the script, so pos goes one past
        // it and the loop ends. A newline at the very end does not add an empty line.
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so that error messages match the
        // line numbers of the script.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        // '#' starts a comment only as the first non-blank character. In "type a # b" it is part
        // of the text.
        if (first == std::string_view::npos || line[first] == '#') continue;
        // Only leading blanks are removed. Trailing ones matter to the commands that take text,
        // and splitArguments ignores them for the rest.
        line.remove_prefix(first);

        LineParser p;
        p.line = lineNumber;
        p.context = &context;
        ScriptCommand cmd;
        cmd.line = lineNumber;
        if (!parseLine(p, line, cmd)) {
            error = p.error;
            return false;
        }
        // Only a `move` sets the position. After "move 10 20" and "click 5 5", a wheel command is
        // placed at 10, 20; before any move it is placed at 0, 0.
        for (WindowMessage& m : cmd.messages) {
            if (m.kind == MessageKind::MouseMove) {
                mouseX = m.x;
                mouseY = m.y;
            } else if (m.kind == MessageKind::MouseWheel) {
                m.x = mouseX;
                m.y = mouseY;
            }
        }
        out.push_back(std::move(cmd));
    }
    return true;
}
