// The driver's script language: one command per line, read and checked whole
// before anything runs.
//
// Lines: blank lines and lines whose first non-blank character is '#' are
// skipped; a trailing CR is dropped. Arguments are separated by spaces and
// may be double-quoted ("a b" is one argument; inside quotes \" and \\ stand
// for " and \). ${NAME} anywhere in an argument is replaced by that
// environment variable; an unset one is an error. The commands that take a
// TEXT (type, expect-status, expect-title) take everything after the first
// space as it stands, with only ${NAME} replaced. Relative paths are made
// absolute against the folder the driver was started in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

enum class CommandKind {
    Input,         // queues `messages`
    Resize,        // width, height
    AnswerFolder,  // picker, else folder (empty optional: cancel)
    AnswerBox,     // box
    AnswerOpen,    // openSucceeds
    Frame,         // count
    Shot,          // path
    PrintStatus,
    PrintTitle,
    PrintCursor,
    PrintPresented,
    PrintPicker,
    PrintState,    // keys (empty: every key)
    PrintObject,   // index
    PrintFile,     // path: the bytes of a file as a JSON string, or none
    ExpectStatus,  // text
    ExpectTitle,   // text
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Frame;
    int line = 0;         // 1-based line of the script
    std::string name;     // the command word as written, for warnings
    std::vector<WindowMessage> messages;
    int width = 0, height = 0;
    std::optional<std::string> folder;
    bool picker = false;  // answer-folder --picker
    BoxAnswer box = BoxAnswer::Yes;
    bool openSucceeds = true;
    int count = 1;
    int index = 0;
    std::string path;
    std::string text;
    std::vector<std::string> keys;
};

struct ScriptContext {
    std::string baseDir;  // absolute; relative paths are resolved against it
    // The value of an environment variable, or nullopt when it is unset.
    std::function<std::optional<std::string>(const std::string&)> lookup;
};

// Parses the whole script. On the first malformed line, returns false with
// `error` set to "error line L: ..." and `out` unspecified.
bool parseScript(std::string_view script, const ScriptContext& context,
                 std::vector<ScriptCommand>& out, std::string& error);

// The virtual-key code of a key name (A-Z, 0-9, F1-F12, TAB, DELETE, ESCAPE,
// RETURN, BACK, SPACE, SHIFT, CONTROL, LEFT, RIGHT, UP, DOWN, HOME, END); -1
// otherwise.
int keyCodeForName(std::string_view name);
