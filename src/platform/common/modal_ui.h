// The platform's own modal dialogs, as data: the message box here, the
// in-app folder picker in folder_browser.h. No window system here: the rules
// (which key answers what, where each button lies) and the drawing into a
// pixel buffer are plain functions, which the backends run in small loops of
// their own (sdl_dialogs.cpp; the headless backend for the in-app picker).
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

// --- Shared -------------------------------------------------------------------

// The background of a dialog: the last presented frame, darkened, placed at
// the top left of a target of the current size; the rest filled.
void drawDialogBackdrop(PixelTarget target, const uint32_t* lastFrame, int lastWidth, int lastHeight);

// The pieces of the overlay look, for the dialogs' own drawing. Every fill
// is clipped to the target.
namespace modal {
constexpr uint32_t kBoxFill = 0x312924;
constexpr uint32_t kBoxHighlight = 0x786A60;
constexpr uint32_t kSecondRow = 0x443B36;
constexpr uint32_t kShade = 0x14100D;
constexpr uint32_t kTitleColor = 0xFFE278;
constexpr uint32_t kBodyColor = 0xBEC6D2;
constexpr uint32_t kHintColor = 0x9AA4B0;
constexpr uint32_t kErrorColor = 0xFF7A6A;
constexpr uint32_t kEntryFill = 0x1E1916;
constexpr uint32_t kEntryHighlight = 0xFFAA69;
constexpr uint32_t kEntryText = 0xE8EEF4;

constexpr int kPad = 18;         // inner margin of a box
constexpr int kTitleTop = 14;    // title row, from the box's top
constexpr int kButtonHeight = 30;
constexpr int kEdgeMargin = 8;   // a box never touches the window edge

void fill(PixelTarget target, ModalRect rect, uint32_t color);
// Fill, top row and left column in the highlight, second row darker, bottom
// row and right column in shade: the editor's bevelled panel.
void bevel(PixelTarget target, ModalRect rect, uint32_t face, uint32_t highlight);
// A sunken entry field: dark fill, orange top and left edge.
void entryField(PixelTarget target, ModalRect rect);
// The editor's button: shadow, face (orange for the default one), label
// centred. A disabled button is drawn flat with a dim label.
void button(PixelTarget target, ModalRect rect, const char* label, bool isDefault, bool hovered,
            bool enabled = true);
// A box of the given size centred in a window, kept kEdgeMargin inside it
// and narrowed to fit.
ModalRect centredBox(int width, int height, int boxWidth, int boxHeight);
}  // namespace modal
