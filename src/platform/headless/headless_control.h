// The controls of the headless backend, for the script driver and for tests.
//
// The headless backend implements the window half of platform.h without a
// display: a client area of a set size, a queue of window messages filled by
// the caller, a clock that only moves when told to, and queued answers for the
// dialogs. Everything the program would show (title, cursor, the presented
// frame) is kept so that it can be read back. Notes the backend prints (the
// "open:" line and warnings) go to the output stream set here.
//
// The modifier keys follow the messages, not the script: Ctrl and Shift count
// as held once platformPollMessage has handed out their KeyDown message and
// until it hands out their KeyUp, so a handler sees exactly what a real
// keyboard would have reported at that point of the queue.
//
// Like the window build, every dialog leaves an AllKeysUp message at the
// front of the queue when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct FolderBrowser;

// The counter runs at one count per nanosecond.
constexpr int64_t kHeadlessCounterFrequency = 1'000'000'000;

// Back to the state of a fresh process: no window, empty queues, the clock at
// zero, modifiers up, the given client size and frame time, output to stdout.
void headlessReset(int clientWidth, int clientHeight, double frameSeconds);
// Where the backend's printed notes go; null restores stdout.
void headlessSetOutput(std::ostream* out);
std::ostream& headlessOutput();

// A new client size; 0 x 0 stands for a minimised window.
void headlessSetClientSize(int width, int height);
// While fixed, a size the program restores from its settings is not taken.
void headlessFixClientSize(bool fixed);
// Moves the clock on by one frame time; the driver calls it before each frame.
void headlessAdvanceClock();
void headlessSetFrameSeconds(double seconds);

void headlessQueueMessage(const WindowMessage& message);
size_t headlessQueuedMessageCount();
bool headlessWindowCreated();
CursorKind headlessCursor();
bool headlessMouseCaptured();

// What the window shows: the last frame given to platformPresent with a size
// of at least 1 x 1, or, while the in-app folder picker is up (and until the
// program presents again), the picker over it. False (and nothing set)
// before anything was shown.
bool headlessLastFrame(std::vector<uint32_t>& pixels, int& width, int& height);
// How many frames platformPresent has shown since the reset.
int64_t headlessPresentedCount();

// Queued answers; each request takes the oldest answer of its kind.
// A folder answer without a value cancels the picker.
void headlessQueueFolderAnswer(std::optional<std::string> folder);
// The next folder question opens the program's own folder picker, which
// takes the queued window messages as a user's input (and answers what the
// user picks in it). Each of its frames is drawn and shown; when it has
// handled every queued message it calls the modal wait (below) for more.
void headlessQueueFolderPicker();
// The driver's side of a modal loop: runs the script on until its next frame
// and answers true, or answers false when the script has ended (the picker
// then cancels). Unset, a picker cancels at once.
void headlessSetModalWait(std::function<bool()> wait);
// The picker on screen, or null when none is open.
const FolderBrowser* headlessOpenPicker();
void headlessQueueBoxAnswer(BoxAnswer answer);
void headlessQueueOpenAnswer(bool succeeds);
size_t headlessQueuedFolderAnswers();
size_t headlessQueuedBoxAnswers();
size_t headlessQueuedOpenAnswers();

// A request to open a file with another program: prints "open: PATH" and
// answers with the oldest queued open answer (ok when none is queued, with a
// warning); nothing is launched. platformOpenWithDefaultApp answers with it.
bool headlessOpenRequest(const std::string& path);

// What platformExecutableDir answers; empty means the driver's own folder.
void headlessSetExecutableDir(const std::string& folder);
// What platformPlayerExecutablePath stands on; empty means the windowed build
// beside the driver. A path that is not a regular file makes the player
// unknown (a build then reports that it could not copy it).
void headlessSetPlayerExecutable(const std::string& path);
