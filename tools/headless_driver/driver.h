// vizorurovo-headless: the program on the headless backend, run by a script.
//
//   vizorurovo-headless [--size WxH] [--dt SECONDS] [--exe-dir DIR] [--workdir DIR] [--rest] SCRIPT
//
// --rest runs each frame as the window build does, drawing only the frames
// that can differ from the last one drawn; every picture stays the same.
//
// SCRIPT "-" reads standard input. The script is read and checked whole
// first; then the driver changes into --workdir, starts the program and runs
// the commands in order. Everything it reports goes to `out`. The program
// starts from its defaults unless the sandbox's configuration folder holds
// remembered settings, and like the editor it writes them at exit; --size
// outranks a remembered window size, and a run with --size writes none.
//
// --exe-dir DIR stands for the executable's own folder: start-up looks there
// for a built project's project.vorn (and then starts as its player), and the
// trash refuses it. The player a build copies as VornGame.exe is the windowed
// vizorurovo beside the driver itself.
//
// Exit codes: the program's own (0 after a normal end, 1 when start-up
// fails); 2 for a malformed command line or script; 3 when an expect-*
// command fails.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct DriverOptions {
    int width = 1360;
    int height = 820;
    bool sizeGiven = false;  // --size: the window keeps it; no settings are read for it or written
    double frameSeconds = 1.0 / 60.0;
    std::string exeDir;   // empty: the driver's own folder
    std::string workDir;  // empty: stay where started
    std::string script;   // a path, or "-" for standard input
    bool resting = false;  // --rest
};

// Parses the arguments after the program name. On failure returns false with
// `error` set to the message to print.
bool parseDriverArguments(const std::vector<std::string>& args, DriverOptions& options, std::string& error);

// Runs a script text with the given options; `scriptText` has been read
// already. Relative paths in the script and in the options are taken from
// the current folder at the time of the call. Returns the exit code.
int runDriverScript(const DriverOptions& options, const std::string& scriptText, std::ostream& out);

// The whole command line: parse, read the script, run.
int runDriver(const std::vector<std::string>& args, std::ostream& out);
