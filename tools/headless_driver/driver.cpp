/*
 * Runs the editor without a window, driven by a script. Control goes from runDriver, which reads
 * the arguments and the script text, to runDriverScript, which checks the script, prepares the
 * headless backend and starts the program, and then to runScript, which alternates between
 * commands and frames. A Run holds the position in the script and the frames still owed; modalWait
 * uses the same Run when a folder picker opens inside a frame. The backend borrows the output
 * stream and a hook into that Run, so both are taken back before the function that lent them
 * returns.
 */
#include "headless_driver/driver.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "headless_driver/script.h"
#include "headless_driver/state_json.h"
#include "platform/common/common.h"
#include "platform/headless/headless_control.h"

namespace {

// Takes text such as "1360x820", split at the first x. On false, width or height may already have
// been overwritten.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* mid = begin + x;
    const char* end = begin + text.size();
    auto a = std::from_chars(begin, mid, width);
    auto b = std::from_chars(mid + 1, end, height);
    // from_chars stops quietly at the first character it cannot use, so each end pointer is
    // compared too: "12x34x5" and "800x600px" fail here, not just "x600".
    return a.ec == std::errc() && a.ptr == mid && b.ec == std::errc() && b.ptr == end && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

bool parseSeconds(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, seconds);
    // from_chars also accepts "inf" and "nan", which the finite check keeps out. Zero is allowed.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(seconds) && seconds >= 0.0;
}

// Works on the text alone, so the path need not exist and links are not followed: "../c" from /a/b
// gives /a/c. An absolute path ignores the base.
std::string absoluteFrom(const std::filesystem::path& base, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = base / p;
    return p.lexically_normal().string();
}

const char* cursorName(CursorKind cursor) {
    // Without a default a compiler can warn about a cursor kind added later; until it has a case
    // it reads as "arrow".
    switch (cursor) {
        case CursorKind::SizeWE: return "sizewe";
        case CursorKind::SizeNS: return "sizens";
        case CursorKind::Arrow: break;
    }
    return "arrow";
}

// One run of a checked script against the started program.
//
// The script is run from two places: the driver's own loop, and the modal
// loop of the in-app folder picker, which asks for more input from inside a
// frame of the program. Both take commands from the same cursor; a
// `frame N` owes N frames, each run by whichever loop is running then (a
// frame of the program, or one iteration of the picker's loop).
struct Run {
    // The state, the stream and the command list are borrowed and must outlive the run.
    EditorState& state;
    std::ostream& out;
    const std::vector<ScriptCommand>& commands;
    size_t next = 0;     // the next command to take
    int framesOwed = 0;  // frames of the last `frame N` not run yet
    // Set when a frame reports that the program has ended. The script still goes on: prints and
    // expectations work, owed frames are counted off without running, and input is ignored with a
    // warning.
    bool quit = false;
    bool failed = false;  // an expectation failed: the driver stops with 3
    bool resting = false;  // frames through the window build's resting loop
    // Kept here because it has to carry over from one resting frame to the next.
    FramePacing pacing;
};

// Neither a missing frame nor a failed write stops the script; both give a warning, and the exit
// code stays as it was.
void writeShot(Run& run, const ScriptCommand& cmd) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!headlessLastFrame(pixels, width, height)) {
        run.out << "warning line " << cmd.line << ": no frame has been presented yet; nothing written\n";
        return;
    }
    if (!commonWritePng(cmd.path, pixels.data(), width, height))
        run.out << "warning line " << cmd.line << ": could not write " << cmd.path << "\n";
}

// False when an expectation failed (the driver then stops with 3).
bool runCommand(Run& run, const ScriptCommand& cmd) {
    switch (cmd.kind) {
        case CommandKind::Input:
        case CommandKind::Resize:
            // After the quit no frame runs to take the messages, so they are not queued.
            if (run.quit) {
                run.out << "warning line " << cmd.line << ": the program has quit; " << cmd.name
                        << " ignored\n";
                return true;
            }
            // The new size is set before the messages are queued, so the program already finds it
            // when it handles them.
            if (cmd.kind == CommandKind::Resize) headlessSetClientSize(cmd.width, cmd.height);
            for (const WindowMessage& m : cmd.messages) headlessQueueMessage(m);
            return true;
        case CommandKind::AnswerFolder:
            if (cmd.picker) headlessQueueFolderPicker();
            else headlessQueueFolderAnswer(cmd.folder);
            return true;
        case CommandKind::AnswerBox: headlessQueueBoxAnswer(cmd.box); return true;
        case CommandKind::AnswerOpen: headlessQueueOpenAnswer(cmd.openSucceeds); return true;
        // Assigning loses nothing: both loops take a command only when no frame is owed, so the
        // previous count is used up by now.
        case CommandKind::Frame: run.framesOwed = cmd.count; return true;
        case CommandKind::Shot: writeShot(run, cmd); return true;
        case CommandKind::PrintStatus: run.out << "status: " << run.state.statusLine << "\n"; return true;
        case CommandKind::PrintTitle: run.out << "title: " << platformWindowTitle() << "\n"; return true;
        case CommandKind::PrintCursor: run.out << "cursor: " << cursorName(headlessCursor()) << "\n"; return true;
        case CommandKind::PrintPresented: run.out << "presented: " << headlessPresentedCount() << "\n"; return true;
        case CommandKind::PrintPicker: run.out << "picker: " << pickerJson(headlessOpenPicker()) << "\n"; return true;
        case CommandKind::PrintState: run.out << stateJson(run.state, cmd.keys) << "\n"; return true;
        case CommandKind::PrintObject: run.out << objectJson(run.state, cmd.index) << "\n"; return true;
        case CommandKind::PrintFile: run.out << "file: " << fileJson(cmd.path) << "\n"; return true;
        case CommandKind::ExpectStatus:
        case CommandKind::ExpectTitle: {
            bool status = cmd.kind == CommandKind::ExpectStatus;
            std::string actual = status ? run.state.statusLine : platformWindowTitle();
            // The whole text must match; a part of it is not enough.
            if (actual == cmd.text) return true;
            run.out << "FAIL line " << cmd.line << ": expected " << (status ? "status" : "title") << " \""
                    << cmd.text << "\", got \"" << actual << "\"\n";
            return false;
        }
    }
    // Each case above returns, so only a kind without a case gets here.
    return true;
}

// Takes the next command and runs it (a `frame N` only owes its frames).
// False once the script is over or has failed.
bool takeCommand(Run& run) {
    // The failed flag is tested as well because an expectation can fail inside the picker's loop;
    // the outer loop then stops here once the frame is over.
    if (run.failed || run.next >= run.commands.size()) return false;
    if (!runCommand(run, run.commands[run.next++])) run.failed = true;
    return !run.failed;
}

// After `frame 3` the loop runs three frames before it takes the next command. If a picker opens
// in the first, modalWait may use up the other two, and this loop goes on from wherever the script
// then stands.
void runScript(Run& run) {
    for (;;) {
        if (run.framesOwed > 0) {
            // Counted off before the frame runs, because the frame may enter modalWait, which
            // reads the same counter and would otherwise spend this frame a second time.
            --run.framesOwed;
            if (run.quit) continue;  // after the quit no frame runs
            // Time moves first, so the frame already sees the new clock.
            headlessAdvanceClock();
            const bool running =
                run.resting ? runRestingFrameIteration(run.state, run.pacing) : runFrameIteration(run.state);
            if (!running) run.quit = true;
            continue;
        }
        if (!takeCommand(run)) return;
    }
}

// The modal loop's wait: the script goes on until a frame is owed, which
// becomes one iteration of that loop. Time passes for the program meanwhile,
// as it does while a user answers a dialog.
bool modalWait(Run& run) {
    // True gives the picker one more iteration; false ends its wait because the script is over or
    // has failed.
    for (;;) {
        if (run.framesOwed > 0) {
            --run.framesOwed;
            headlessAdvanceClock();
            return true;
        }
        if (!takeCommand(run)) {
            // A failed expectation has already printed its own line, so the warning is kept for a
            // script that simply ran out.
            if (!run.failed) run.out << "warning: the script ended with the folder picker open; it is cancelled\n";
            return false;
        }
    }
}

// Something left in a queue means the script prepared for a dialog or frame that never came. It is
// reported without changing the exit code.
void warnLeftovers(std::ostream& out) {
    auto warn = [&](size_t n, const char* what) {
        if (n > 0) out << "warning: " << n << " " << what << " left unused at the end of the script\n";
    };
    warn(headlessQueuedMessageCount(), "queued window message(s)");
    warn(headlessQueuedFolderAnswers(), "folder answer(s)");
    warn(headlessQueuedBoxAnswers(), "message box answer(s)");
    warn(headlessQueuedOpenAnswers(), "open answer(s)");
}

}  // namespace

bool parseDriverArguments(const std::vector<std::string>& args, DriverOptions& options, std::string& error) {
    const std::string usage =
        "usage: vizorurovo-headless [--size WxH] [--dt SECONDS] [--exe-dir DIR] [--workdir DIR] [--rest] SCRIPT";
    bool haveScript = false;
    // An index is used because an option with a value consumes two arguments.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool takesValue = a == "--size" || a == "--dt" || a == "--exe-dir" || a == "--workdir";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                error = "error: " + a + " needs a value; " + usage;
                return false;
            }
            // The next argument is the value whatever it looks like, even if it starts with a
            // dash.
            const std::string& value = args[++i];
            // Noted apart from the numbers, since `--size 1360x820` equals the defaults and still
            // has to fix the window's size.
            if (a == "--size") options.sizeGiven = true;
            if (a == "--size" && !parseSize(value, options.width, options.height)) {
                error = "error: --size wants WxH with each side 1 to 16384, got \"" + value + "\"";
                return false;
            }
            if (a == "--dt" && !parseSeconds(value, options.frameSeconds)) {
                error = "error: --dt wants a number of seconds of at least 0, got \"" + value + "\"";
                return false;
            }
            if (a == "--exe-dir") options.exeDir = value;
            if (a == "--workdir") options.workDir = value;
            // An empty folder in the options means "not given", so an empty value would be ignored
            // without a word if it were let through.
            if ((a == "--exe-dir" || a == "--workdir") && value.empty()) {
                error = "error: " + a + " wants a folder";
                return false;
            }
            continue;
        }
        if (a == "--rest") {
            options.resting = true;
            continue;
        }
        // A lone "-" is one character long and passes on as the script name for standard input.
        if (a.size() > 1 && a[0] == '-' ) {
            error = "error: unknown option " + a + "; " + usage;
            return false;
        }
        // A flag is used, not a test for an empty name, so that an empty argument counts as a
        // script too.
        if (haveScript) {
            error = "error: more than one script given; " + usage;
            return false;
        }
        options.script = a;
        haveScript = true;
    }
    if (!haveScript) {
        error = "error: no script given; " + usage;
        return false;
    }
    return true;
}

int runDriverScript(const DriverOptions& options, const std::string& scriptText, std::ostream& out) {
    std::error_code ec;
    // Taken before any change of folder, because relative paths in the script and the options
    // start from here.
    std::filesystem::path startDir = std::filesystem::current_path(ec);
    if (ec) {
        out << "error: the current folder cannot be read\n";
        return 2;
    }

    ScriptContext context;
    context.baseDir = startDir.string();
    // An unset variable gives no value, while one that is set but empty gives an empty string, so
    // the parser can tell them apart.
    context.lookup = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
    std::vector<ScriptCommand> commands;
    std::string error;
    // Checked before the backend is touched, so a malformed script never starts the program.
    if (!parseScript(scriptText, context, commands, error)) {
        out << error << "\n";
        return 2;
    }

    // The order counts: the backend is reset first, then given its size rule, output and folders,
    // and only then is the program started on top of it.
    headlessReset(options.width, options.height, options.frameSeconds);
    headlessFixClientSize(options.sizeGiven);
    // The stream belongs to the caller, so each return from here on first sets the output back to
    // null.
    headlessSetOutput(&out);
    if (!options.exeDir.empty()) headlessSetExecutableDir(absoluteFrom(startDir, options.exeDir));
    if (!options.workDir.empty()) {
        // This changes the folder of the whole process, and it stays changed after the return.
        std::filesystem::current_path(absoluteFrom(startDir, options.workDir), ec);
        if (ec) {
            out << "error: cannot change into " << options.workDir << ": " << ec.message() << "\n";
            headlessSetOutput(nullptr);
            return 2;
        }
    }

    EditorState& state = editorState();
    // When start-up fails the run ends without shutDown, and the script's commands are never run.
    if (!startUp(state)) {
        out << "exit: 1\n";
        headlessSetOutput(nullptr);
        return 1;
    }
    // The values follow the order of the fields in Run, so a field added there needs its place
    // here too.
    Run run{state, out, commands, 0, 0, false, false, options.resting, FramePacing{}};
    // The hook refers to the local run, so it has to be removed before this function returns.
    headlessSetModalWait([&run] { return modalWait(run); });
    runScript(run);
    headlessSetModalWait(nullptr);
    // The program is still shut down in order, but leftovers are not reported: a script cut short
    // naturally leaves answers unused.
    if (run.failed) {
        shutDown(state);
        out.flush();
        headlessSetOutput(nullptr);
        return 3;
    }
    // Counted before shutDown, while the queues are still as the script left them.
    warnLeftovers(out);
    shutDown(state);
    // Written after shutDown, so whatever that reports to the stream comes before the exit line.
    out << "exit: 0\n";
    out.flush();
    headlessSetOutput(nullptr);
    return 0;
}

int runDriver(const std::vector<std::string>& args, std::ostream& out) {
    DriverOptions options;
    std::string error;
    if (!parseDriverArguments(args, options, error)) {
        out << error << "\n";
        return 2;
    }
    std::string text;
    // Standard input is read to its end before anything starts, so the script cannot be typed
    // along with the run.
    if (options.script == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        text = buffer.str();
    } else {
        // Binary mode hands the parser the line endings exactly as they are in the file.
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            out << "error: cannot read the script " << options.script << "\n";
            return 2;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    return runDriverScript(options, text, out);
}
