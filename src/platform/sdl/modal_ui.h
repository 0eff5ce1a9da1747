// The platform's own modal dialogs, as data: the message box and the in-app
// folder picker. No SDL here: the rules (which key answers what, where each
// button lies) and the drawing into a pixel buffer are plain functions, and
// sdl_dialogs.cpp runs them in a small event loop of its own.
//
// Both are drawn in the look of the editor's overlays: the last frame the
// program presented, darkened, and over it a bevelled box with a yellow
// title, grey body text and the editor's buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ModalRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// --- Message box --------------------------------------------------------------

struct MessageBoxModel {
    std::string caption;
    std::vector<std::string> lines;  // the text split at each line feed
    std::vector<BoxAnswer> buttons;  // in the order shown
    BoxAnswer defaultAnswer = BoxAnswer::Yes;
    int hovered = -1;                // index into buttons under the mouse
};

// One function places the box and its buttons; drawing and clicks both use it.
struct MessageBoxLayout {
    ModalRect box;
    std::vector<ModalRect> buttons;  // parallel to MessageBoxModel::buttons
};

// A default answer the buttons do not offer falls back to the first button.
MessageBoxModel makeMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                               BoxAnswer defaultAnswer);
MessageBoxLayout layoutMessageBox(const MessageBoxModel& box, int width, int height);
const char* boxButtonLabel(BoxAnswer answer);
// Enter answers the default button; Esc answers Cancel when the box has it,
// else No. Other keys answer nothing.
std::optional<BoxAnswer> messageBoxKey(const MessageBoxModel& box, int virtualKey);
// The button at (x, y), if any.
std::optional<BoxAnswer> messageBoxClick(const MessageBoxModel& box, const MessageBoxLayout& layout, int x,
                                         int y);
int messageBoxButtonAt(const MessageBoxLayout& layout, int x, int y);  // -1 none
void drawMessageBox(PixelTarget target, const MessageBoxModel& box, const MessageBoxLayout& layout);

// --- In-app folder picker -------------------------------------------------------

struct FolderEntryModel {
    std::string title;
    std::string text;   // the folder path being typed
    std::string error;  // shown under the entry after a refused Enter
};

enum class EntryOutcome { Pending, Accepted, Cancelled };

// How long a typed path may grow, in bytes.
constexpr size_t kFolderEntryLimit = 4096;

struct FolderEntryLayout {
    ModalRect box;
    ModalRect entry;
};
FolderEntryLayout layoutFolderEntry(int width, int height);

// Backspace removes the last code point; Enter accepts when the text names
// an existing folder (else sets the error and stays open); Esc cancels.
EntryOutcome folderEntryKey(FolderEntryModel& entry, int virtualKey);
// Appends a typed character; control characters are ignored.
void folderEntryChar(FolderEntryModel& entry, uint32_t codePoint);
// The accepted folder: absolute and lexically normal, "~/" meaning $HOME.
std::string folderEntryPath(const FolderEntryModel& entry);
void drawFolderEntry(PixelTarget target, const FolderEntryModel& entry, const FolderEntryLayout& layout);

// --- Shared -------------------------------------------------------------------

// The background of a dialog: the last presented frame, darkened, placed at
// the top left of a target of the current size; the rest filled.
void drawDialogBackdrop(PixelTarget target, const uint32_t* lastFrame, int lastWidth, int lastHeight);
