// The headless backend: the window, clock and dialog half of platform.h with
// no display. Text, images, files, trash and the state folder are the real
// shared implementations of common/; only what needs a screen or a person is
// replaced here by the controls of headless_control.h.
#include <cmath>
#include <deque>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/common/common.h"
#include "platform/common/folder_browser.h"
#include "platform/common/modal_ui.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"

namespace {

// One queued answer to a folder question.
struct FolderAnswer {
    bool picker = false;                // open the in-app picker
    std::optional<std::string> folder;  // else: this folder, or cancel
};

struct HeadlessWindow {
    bool created = false;
    int clientWidth = 1360;
    int clientHeight = 820;
    int normalWidth = 1360;   // the last size that was not minimised
    int normalHeight = 820;
    bool sizeFixed = false;   // the driver's --size outranks a restored size
    std::string title;
    CursorKind cursor = CursorKind::Arrow;
    bool captured = false;
    bool ctrlHeld = false;
    bool shiftHeld = false;
    std::deque<WindowMessage> messages;

    int64_t counter = 0;
    int64_t frameCounts = kHeadlessCounterFrequency / 60;

    std::vector<uint32_t> lastFrame;  // the program's, under a dialog's backdrop
    int lastFrameWidth = 0;
    int lastFrameHeight = 0;
    int64_t presented = 0;  // frames shown since the reset
    std::vector<uint32_t> screen;     // what the window shows
    int screenWidth = 0;
    int screenHeight = 0;

    std::deque<FolderAnswer> folderAnswers;
    std::function<bool()> modalWait;
    const FolderBrowser* picker = nullptr;
    std::deque<BoxAnswer> boxAnswers;
    std::deque<bool> openAnswers;

    std::string executableDirOverride;
    std::string playerOverride;
    std::ostream* out = nullptr;
};

HeadlessWindow& window() {
    static HeadlessWindow w;
    return w;
}

int64_t countsFor(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) return 0;
    return int64_t(std::llround(seconds * double(kHeadlessCounterFrequency)));
}

// The folder of the running driver binary, where the icons and the player
// executable are looked for.
std::string driverDir() {
    std::filesystem::path exe(commonExecutablePath());
    return exe.parent_path().string();
}

// Every dialog, however it ends: the first message after it releases every key.
void dialogClosed() {
    WindowMessage released;
    released.kind = MessageKind::AllKeysUp;
    window().messages.push_front(released);
}

void showPicker(const FolderBrowser& browser) {
    HeadlessWindow& w = window();
    if (w.clientWidth < 1 || w.clientHeight < 1) return;  // minimised: nothing is shown
    w.screen.assign(size_t(w.clientWidth) * size_t(w.clientHeight), 0);
    w.screenWidth = w.clientWidth;
    w.screenHeight = w.clientHeight;
    PixelTarget target{w.screen.data(), w.screenWidth, w.screenHeight};
    drawDialogBackdrop(target, w.lastFrame.empty() ? nullptr : w.lastFrame.data(), w.lastFrameWidth,
                       w.lastFrameHeight);
    drawFolderBrowser(target, browser, layoutFolderBrowser(browser, w.screenWidth, w.screenHeight));
}

// The in-app picker's loop: the queued messages are the user's input, one
// iteration per frame of the script. A close of the window cancels it and
// stays queued for the program, as in the window build.
std::string runPicker(const std::string& title) {
    HeadlessWindow& w = window();
    FolderBrowser browser = openFolderBrowser(title, folderBrowserStartFolder());
    w.picker = &browser;
    struct Closed {
        ~Closed() { window().picker = nullptr; }
    } closed;
    for (;;) {
        WindowMessage m;
        while (platformPollMessage(m)) {
            if (m.kind == MessageKind::Destroy || m.kind == MessageKind::Quit) {
                w.messages.push_front(std::move(m));
                return std::string();
            }
            const FolderBrowserLayout layout = layoutFolderBrowser(browser, w.clientWidth, w.clientHeight);
            const BrowserOutcome outcome = browserMessage(browser, layout, m, w.ctrlHeld);
            if (outcome == BrowserOutcome::Chosen) return browser.chosen;
            if (outcome == BrowserOutcome::Cancelled) return std::string();
        }
        showPicker(browser);
        if (!w.modalWait) {
            headlessOutput() << "warning: nothing drives the folder picker \"" << title << "\"; it is cancelled\n";
            return std::string();
        }
        if (!w.modalWait()) return std::string();
    }
}

std::string normalFolder(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    if (ec) abs = p;
    std::string s = abs.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

// --- Controls ---------------------------------------------------------------

void headlessReset(int clientWidth, int clientHeight, double frameSeconds) {
    window() = HeadlessWindow{};
    forgetChosenFolder();
    window().clientWidth = window().normalWidth = clientWidth;
    window().clientHeight = window().normalHeight = clientHeight;
    window().frameCounts = countsFor(frameSeconds);
}

void headlessSetOutput(std::ostream* out) { window().out = out; }
std::ostream& headlessOutput() { return window().out ? *window().out : std::cout; }

void headlessSetClientSize(int width, int height) {
    window().clientWidth = width > 0 && height > 0 ? width : 0;
    window().clientHeight = width > 0 && height > 0 ? height : 0;
    if (width > 0 && height > 0) {
        window().normalWidth = width;
        window().normalHeight = height;
    }
}

void headlessAdvanceClock() { window().counter += window().frameCounts; }
void headlessSetFrameSeconds(double seconds) { window().frameCounts = countsFor(seconds); }

void headlessQueueMessage(const WindowMessage& message) { window().messages.push_back(message); }
size_t headlessQueuedMessageCount() { return window().messages.size(); }
bool headlessWindowCreated() { return window().created; }
CursorKind headlessCursor() { return window().cursor; }
bool headlessMouseCaptured() { return window().captured; }

int64_t headlessPresentedCount() { return window().presented; }

bool headlessLastFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
    const HeadlessWindow& w = window();
    if (w.screenWidth < 1 || w.screenHeight < 1) return false;
    pixels = w.screen;
    width = w.screenWidth;
    height = w.screenHeight;
    return true;
}

void headlessQueueFolderAnswer(std::optional<std::string> folder) {
    window().folderAnswers.push_back(FolderAnswer{false, std::move(folder)});
}
void headlessQueueFolderPicker() { window().folderAnswers.push_back(FolderAnswer{true, std::nullopt}); }
void headlessSetModalWait(std::function<bool()> wait) { window().modalWait = std::move(wait); }
const FolderBrowser* headlessOpenPicker() { return window().picker; }
void headlessQueueBoxAnswer(BoxAnswer answer) { window().boxAnswers.push_back(answer); }
void headlessQueueOpenAnswer(bool succeeds) { window().openAnswers.push_back(succeeds); }
size_t headlessQueuedFolderAnswers() { return window().folderAnswers.size(); }
size_t headlessQueuedBoxAnswers() { return window().boxAnswers.size(); }
size_t headlessQueuedOpenAnswers() { return window().openAnswers.size(); }

void headlessSetExecutableDir(const std::string& folder) {
    window().executableDirOverride = folder.empty() ? std::string() : normalFolder(folder);
}

void headlessSetPlayerExecutable(const std::string& path) { window().playerOverride = path; }

// --- Clock ------------------------------------------------------------------

int64_t platformCounter() { return window().counter; }
int64_t platformCounterFrequency() { return kHeadlessCounterFrequency; }
void platformSleepMs(int) {}
void platformWaitMessage(int) {}
int platformRefreshRate() { return 0; }

// --- Window -----------------------------------------------------------------

bool platformCreateWindow(int, int, const std::string& title, const DecodedImage*) {
    // The client size is the driver's (--size), not the program's request:
    // a script may run the editor in any window size from its first frame.
    window().created = true;
    window().title = title;
    return true;
}

void platformDestroyWindow() { window().created = false; }
void platformSetWindowTitle(const std::string& title) { window().title = title; }
std::string platformWindowTitle() { return window().title; }

void headlessFixClientSize(bool fixed) { window().sizeFixed = fixed; }

bool platformWindowPlacement(int& width, int& height, bool& maximised) {
    width = window().normalWidth;
    height = window().normalHeight;
    maximised = false;
    return !window().sizeFixed;
}

// No screen to fit and nothing to maximise: the size is taken as it is.
void platformRestoreWindowPlacement(int width, int height, bool) {
    if (!window().sizeFixed) headlessSetClientSize(width, height);
}

void platformClientSize(int& width, int& height) {
    width = window().clientWidth;
    height = window().clientHeight;
}

bool platformPollMessage(WindowMessage& out) {
    HeadlessWindow& w = window();
    if (w.messages.empty()) return false;
    out = std::move(w.messages.front());
    w.messages.pop_front();
    if (out.kind == MessageKind::KeyDown || out.kind == MessageKind::KeyUp) {
        bool down = out.kind == MessageKind::KeyDown;
        if (out.key == vk::Control) w.ctrlHeld = down;
        if (out.key == vk::Shift) w.shiftHeld = down;
    }
    return true;
}

// The quit request joins the queue behind what is already there, so the
// drain that posts it still delivers the messages queued before it.
void platformPostQuit() {
    WindowMessage quit;
    quit.kind = MessageKind::Quit;
    window().messages.push_back(quit);
}

void platformPresent(const uint32_t* pixels, int width, int height) {
    HeadlessWindow& w = window();
    if (!pixels || width < 1 || height < 1) return;  // minimised: nothing is shown
    ++w.presented;
    w.lastFrame.assign(pixels, pixels + size_t(width) * size_t(height));
    w.lastFrameWidth = width;
    w.lastFrameHeight = height;
    w.screen = w.lastFrame;
    w.screenWidth = width;
    w.screenHeight = height;
}

void platformCaptureMouse(bool capture) { window().captured = capture; }
void platformSetCursor(CursorKind cursor) { window().cursor = cursor; }
bool platformCtrlHeld() { return window().ctrlHeld; }
bool platformShiftHeld() { return window().shiftHeld; }

// --- Dialogs and the desktop ------------------------------------------------

BoxAnswer platformMessageBox(const std::string&, const std::string& caption, BoxButtons buttons,
                             BoxAnswer defaultAnswer) {
    HeadlessWindow& w = window();
    BoxAnswer answer = defaultAnswer;
    if (w.boxAnswers.empty()) {
        headlessOutput() << "warning: no queued answer for message box \"" << caption << "\"\n";
    } else {
        answer = w.boxAnswers.front();
        w.boxAnswers.pop_front();
    }
    // A box without a Cancel button cannot answer Cancel; closing it is No.
    if (buttons == BoxButtons::YesNo && answer == BoxAnswer::Cancel) answer = BoxAnswer::No;
    dialogClosed();
    return answer;
}

std::string platformChooseFolder(const std::string& title) {
    HeadlessWindow& w = window();
    if (w.folderAnswers.empty()) {
        headlessOutput() << "warning: no queued answer for folder picker \"" << title << "\"\n";
        dialogClosed();
        return std::string();
    }
    FolderAnswer answer = std::move(w.folderAnswers.front());
    w.folderAnswers.pop_front();
    const std::string chosen = answer.picker ? runPicker(title) : answer.folder.value_or(std::string());
    dialogClosed();
    if (!chosen.empty()) rememberChosenFolder(chosen);
    return chosen;
}

bool headlessOpenRequest(const std::string& path) {
    HeadlessWindow& w = window();
    headlessOutput() << "open: " << path << "\n";
    if (w.openAnswers.empty()) {
        headlessOutput() << "warning: no queued answer for open request\n";
        return true;
    }
    bool ok = w.openAnswers.front();
    w.openAnswers.pop_front();
    return ok;
}

bool platformOpenWithDefaultApp(const std::string& path) { return headlessOpenRequest(path); }

// --- Where the program stands -----------------------------------------------

std::string platformExecutableDir() {
    if (!window().executableDirOverride.empty()) return window().executableDirOverride;
    return driverDir();
}

// The windowed build beside the driver; empty when it was not built, so a
// build reports its copy failure instead of copying the driver as a player.
std::string platformPlayerExecutablePath() {
    std::filesystem::path player = window().playerOverride.empty()
                                       ? std::filesystem::path(driverDir()) / "vizorurovo"
                                       : std::filesystem::path(window().playerOverride);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(player, ec)) return std::string();
    return player.string();
}

std::vector<std::string> platformAssetSearchDirs() {
    std::string dir = driverDir();
    std::vector<std::string> dirs;
    dirs.push_back(dir);
    dirs.push_back(normalFolder(std::filesystem::path(dir) / ".." / "share" / "vizorurovo"));
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) dirs.push_back(normalFolder(cwd));
    return dirs;
}

void platformShutdown() { commonShutdown(); }
