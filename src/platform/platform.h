// The one interface between the program's logic and the machine.
//
// Everything in vizo_core that needs the operating system (the window, its
// messages, the clock, text glyphs, image decoding, dialogs, the trash, the
// desktop's "open with" and the safe file write) goes through the plain
// functions declared here. Two backends implement them: sdl/ (a real window)
// and headless/ (a scripted one for tests and automation). Both link common/,
// which holds what they share. Nothing outside platform/ includes SDL,
// FreeType, fontconfig, GLib or an OS header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Virtual-key codes. The logic keeps the Windows numbering so that its held-key
// table stays 256 entries and every key has the number the behaviour tables use.
namespace vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;  // '0' .. '9' are 0x30 .. 0x39
constexpr int A = 0x41;       // 'A' .. 'Z' are 0x41 .. 0x5A
constexpr int Numpad0 = 0x60; // keypad digits 0x60 .. 0x69
constexpr int F1 = 0x70;      // F1 .. F12 are 0x70 .. 0x7B
inline constexpr int letter(char c) { return A + (c - 'A'); }
inline constexpr int digit(int d) { return Digit0 + d; }
}  // namespace vk

// ---------------------------------------------------------------------------
// Window messages, as data. The backends translate their events into these
// records; handleWindowMessage routes them.
enum class MessageKind {
    Destroy,
    Paint,
    KeyDown,
    KeyUp,
    Char,
    MouseMove,
    LeftDown,
    LeftDoubleClick,
    LeftUp,
    RightDown,
    RightUp,
    DropFiles,
    MouseWheel,  // wheelY notches at (x, y)
    // Every key counts as released: the keys' own releases went elsewhere (a
    // dialog's loop took them, or another window had the focus), so whatever
    // was held before is unknown now. Posted as the first message after each
    // dialog of the platform closes and when the window loses the focus.
    AllKeysUp,
    Quit,  // the quit request posted by platformPostQuit, seen by the drain
    MiddleDown,  // the middle button (the wheel pressed) at (x, y)
    MiddleUp,
};

struct WindowMessage {
    MessageKind kind = MessageKind::Paint;
    int x = 0, y = 0;          // client pixels, may be negative while captured
    int key = 0;               // virtual-key code for KeyDown / KeyUp
    bool repeat = false;       // KeyDown: the key was already down (auto-repeat)
    uint32_t character = 0;    // Char: one Unicode code point
    int wheelX = 0, wheelY = 0;  // MouseWheel: notches; wheelY > 0 turned away from the user (scroll up)
    std::vector<std::string> paths;  // DropFiles: absolute paths, in drop order
};

// ---------------------------------------------------------------------------
// Memory.
// Asks the system to back the not yet touched range with large pages where it
// can: the frame buffers are walked row by row, and with small pages nearly
// every row of a triangle is another page to look up. Only a hint; nothing
// else changes when it is not taken.
void platformAdviseLargePages(void* data, size_t bytes);

// ---------------------------------------------------------------------------
// Clock and pause.
int64_t platformCounter();           // monotonic counts
int64_t platformCounterFrequency();  // counts per second
void platformSleepMs(int ms);        // the headless backend never sleeps
// Blocks until a message may be ready for platformPollMessage, or timeoutMs
// has passed. The headless backend returns at once.
void platformWaitMessage(int timeoutMs);
// The refresh rate of the window's display in Hz; 0 when unknown.
int platformRefreshRate();

// ---------------------------------------------------------------------------
// Images decoded from files. Pixels are 0xAARRGGBB words, row-major, top row
// first. Width and height are checked from the header before anything is
// allocated: at most 16384 per side and 64 Mpixels.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = 64ll * 1024 * 1024;

bool platformDecodeImageFile(const std::string& path, DecodedImage& out);
bool platformDecodeImageBytes(const uint8_t* data, size_t size, DecodedImage& out);

// ---------------------------------------------------------------------------
// The window. One window per process.
enum class CursorKind { Arrow, SizeWE, SizeNS };

// Creates the window with the given client size and title; the icon may be
// null (then no icon is set). False when the window cannot be created.
bool platformCreateWindow(int clientWidth, int clientHeight, const std::string& title,
                          const DecodedImage* icon);
void platformDestroyWindow();
void platformSetWindowTitle(const std::string& title);
std::string platformWindowTitle();
void platformClientSize(int& width, int& height);  // 0 x 0 while minimised
// The window's size when it is neither maximised nor minimised, and whether
// it is maximised now: what the next start restores. False when the window's
// size is not the user's to remember (the headless driver's --size).
bool platformWindowPlacement(int& width, int& height, bool& maximised);
// Gives the window a remembered size (shrunk to fit the screen's usable
// area) and maximises it when asked. The headless backend takes the size
// unless the driver fixed one.
void platformRestoreWindowPlacement(int width, int height, bool maximised);
// Removes the next queued message without waiting; false when none is queued.
bool platformPollMessage(WindowMessage& out);
void platformPostQuit();
// Copies a 0x00RRGGBB buffer of width x height to the window.
void platformPresent(const uint32_t* pixels, int width, int height);
void platformCaptureMouse(bool capture);
void platformSetCursor(CursorKind cursor);
bool platformCtrlHeld();
bool platformShiftHeld();

// ---------------------------------------------------------------------------
// Text. UTF-8 in, drawn by coverage over a 0x00RRGGBB buffer with a
// transparent background. Height is the cell height in pixels (ascender plus
// descender); weight is 400 or 600. Glyphs are cached by face, size and code
// point.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};
void platformDrawText(PixelTarget target, int x, int y, std::string_view text, uint32_t rgb,
                      int height, int weight);
int platformTextWidth(std::string_view text, int height, int weight);  // the advance
// How many glyph bitmaps have been rasterised so far (the cache's misses).
int64_t platformGlyphsRasterized();

// ---------------------------------------------------------------------------
// Dialogs. Both are modal: the frame keeps being repainted while they wait.
enum class BoxButtons { YesNo, YesNoCancel };
enum class BoxAnswer { Yes, No, Cancel };
BoxAnswer platformMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                             BoxAnswer defaultAnswer);
// The chosen folder, or empty when the user cancels.
std::string platformChooseFolder(const std::string& title);

// ---------------------------------------------------------------------------
// Files and the desktop.
// Reads a whole regular file of at most maxBytes bytes into bytes (set only on
// success). The open never waits (a FIFO in the file's place is refused, not
// waited on); special files, files of the kernel's virtual file systems,
// files over the budget, read errors and allocation failures all fail.
bool platformReadFile(const std::string& path, size_t maxBytes, std::string& bytes);
// The same file handed out in chunks, for readers that parse as they go; a
// chunk callback answering false stops the read, which then fails.
bool platformReadFileChunks(const std::string& path, size_t maxBytes,
                            const std::function<bool(std::string_view)>& chunk);
// The absolute path with every symbolic link resolved, walked as the system
// walks it (".." after a link goes up from the link's target). Components
// that do not exist yet are appended as they stand. Empty when a loop of
// links or an unreadable link stops the walk.
std::string platformRealPath(const std::string& path);

// Writes bytes safely: a temporary file in the same folder, flushed and
// fsync'ed, renamed over the target, then the folder synced. On any failure
// the old file is left as it was and false is returned. An existing file keeps
// its permissions; a symbolic link is written through to its target. A file
// the user may not write (by its own permissions) is never replaced.
bool platformWriteFileSafely(const std::string& path, std::string_view bytes);
// How deep a walk of a project's folders goes (the Files listing, clean-ups):
// a tree nested deeper is left unlisted below this level.
constexpr int kMaxFolderWalkDepth = 128;
// The names the safe write gives its temporary files (a leading '.', the
// target's name, then ".vizo-tmp-" or ".vizo-old-" and a random suffix):
// listings, copies and builds leave such files out.
bool platformIsSafeWriteTemp(std::string_view name);
// Removes, below folder, the temporary files of safe writes that are older
// than this process (left behind by a killed one). Links are not followed and
// the walk goes no deeper than the Files listing does.
void platformRemoveStaleSafeWriteTemps(const std::string& folder);
// Test hook: make step N (1-based) of the safe write fail; 0 turns it off.
// Steps: 1 create temp, 2 write, 3 fsync, 4 close, 5 permissions, 6 rename, 7 sync folder.
void platformSetSafeWriteFailStep(int step);
constexpr int kSafeWriteSteps = 7;

// Moves a file or folder to the desktop trash; never deletes permanently.
bool platformMoveToTrash(const std::string& path);
// The folder of the home trash that holds the trashed entries themselves
// (the desktop reads its data folder once per process, so this says where
// trashed entries really went).
std::string platformTrashFilesFolder();
// Renames a file or folder; fails, touching nothing, when anything already
// has the new name (the check and the rename are one step of the system).
bool platformRenameNoReplace(const std::string& from, const std::string& to);
// Opens a file with the desktop's associated program.
bool platformOpenWithDefaultApp(const std::string& path);

// The folder that stands for the executable's own folder: where start-up
// looks for project.vorn, and the folder the trash refuses (the headless
// driver's --exe-dir).
std::string platformExecutableDir();
// The windowed executable a build copies as the game player.
std::string platformPlayerExecutablePath();
// Folders searched for assets/, in order: beside the executable, the
// install's share/vizorurovo, the working folder.
std::vector<std::string> platformAssetSearchDirs();
// $XDG_STATE_HOME/VizoRurovo (default ~/.local/state/VizoRurovo), created 0700.
// Empty when no such folder can be had.
std::string platformStateDir();
// $XDG_CONFIG_HOME/VizoRurovo (default ~/.config/VizoRurovo), created 0700.
// Empty when no such folder can be had.
std::string platformConfigDir();

// Releases what the platform libraries keep until exit.
void platformShutdown();
