/*
 * Builds, lays out, answers and paints a message box as plain data, and supplies the fills and
 * panels it is painted with. A model is made once from text and a choice of buttons; the layout is
 * computed from that model and a window size; drawing and hit testing then read both. Nothing is
 * kept between calls, so a caller needs a new layout after changing the window size, caption,
 * lines or buttons. Button rectangles and answers are matched by index alone.
 */
#include "platform/common/modal_ui.h"

#include <algorithm>

namespace {

constexpr uint32_t kBackdrop = 0x181412;
constexpr int kBodyTop = 46;      // first text line of a message box
constexpr int kLineHeight = 20;   // text line pitch
constexpr int kButtonWidth = 96;
constexpr int kButtonGap = 10;
constexpr int kMinBoxWidth = 420;

}  // namespace

// --- The overlay look -----------------------------------------------------------

namespace modal {

// Each edge is clamped separately, so a rectangle wholly outside the target collapses to no
// pixels. In a target 8 wide, left -5 and right 10 become 0 and 8.
void fill(PixelTarget t, ModalRect r, uint32_t color) {
    int left = std::clamp(r.left, 0, t.width), right = std::clamp(r.right, 0, t.width);
    int top = std::clamp(r.top, 0, t.height), bottom = std::clamp(r.bottom, 0, t.height);
    // Rows are packed with a stride of t.width. The size_t cast comes before the multiplication,
    // so the offset isn't computed in int.
    for (int y = top; y < bottom; ++y) std::fill(t.pixels + size_t(y) * t.width + left, t.pixels + size_t(y) * t.width + right, color);
}

// Later fills overwrite earlier ones. The second row starts one pixel in to spare the highlight
// column, and the shade comes last, so it owns the top right and bottom left corners.
void bevel(PixelTarget t, ModalRect r, uint32_t face, uint32_t highlight) {
    fill(t, r, face);
    fill(t, {r.left, r.top, r.right, r.top + 1}, highlight);
    fill(t, {r.left, r.top, r.left + 1, r.bottom}, highlight);
    fill(t, {r.left + 1, r.top + 1, r.right, r.top + 2}, kSecondRow);
    fill(t, {r.left, r.bottom - 1, r.right, r.bottom}, kShade);
    fill(t, {r.right - 1, r.top, r.right, r.bottom}, kShade);
}

void entryField(PixelTarget t, ModalRect e) { bevel(t, e, kEntryFill, kEntryHighlight); }

void button(PixelTarget t, ModalRect r, const char* label, bool isDefault, bool hovered, bool enabled) {
    // Both shadow layers reach outside r, up to 4 pixels right and 5 down, and must precede the
    // face, which covers their overlap.
    fill(t, {r.left + 4, r.top + 5, r.right + 4, r.bottom + 5}, 0x131110);
    fill(t, {r.left + 2, r.top + 2, r.right + 2, r.bottom + 2}, 0x181514);
    hovered = hovered && enabled;
    uint32_t face = !enabled   ? 0x2C2826
                    : isDefault ? (hovered ? 0xE18836 : 0xD2792D)
                                : (hovered ? 0x4A423D : 0x36312F);
    uint32_t highlight = !enabled ? 0x3A3532 : isDefault ? 0xF5A85C : 0x494340;
    fill(t, r, face);
    fill(t, {r.left, r.top, r.right, r.top + 1}, highlight);
    fill(t, {r.left, r.top, r.left + 1, r.bottom}, highlight);
    fill(t, {r.left, r.bottom - 1, r.right, r.bottom}, 0x161413);
    fill(t, {r.right - 1, r.top, r.right, r.bottom}, 0x161413);
    int w = platformTextWidth(label, 14, 600);
    uint32_t ink = !enabled ? 0x6E6863 : isDefault ? 0xF8FAFC : 0xE2E5E9;
    platformDrawText(t, r.left + (r.right - r.left - w) / 2, r.top + (r.bottom - r.top - 16) / 2, label, ink, 14,
                     600);
}

ModalRect centredBox(int width, int height, int boxWidth, int boxHeight) {
    // Only the width shrinks; the height stays as asked. A 420 box in a window 300 wide becomes
    // 284 wide at x = 8.
    boxWidth = std::max(1, std::min(boxWidth, width - 2 * kEdgeMargin));
    int x = std::max((width - boxWidth) / 2, kEdgeMargin);
    int y = std::max((height - boxHeight) / 2, kEdgeMargin);
    return {x, y, x + boxWidth, y + boxHeight};
}

}  // namespace modal

using modal::kPad;
using modal::kTitleTop;
using modal::kButtonHeight;

// --- Message box --------------------------------------------------------------

MessageBoxModel makeMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                               BoxAnswer defaultAnswer) {
    MessageBoxModel box;
    box.caption = caption;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Pushed before the end test, so empty text still gives one empty line and a trailing line
        // feed adds one. "a\r\nb" gives "a" and "b".
        box.lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    box.buttons = {BoxAnswer::Yes, BoxAnswer::No};
    if (buttons == BoxButtons::YesNoCancel) box.buttons.push_back(BoxAnswer::Cancel);
    // Cancel as the default of a Yes/No box isn't found here, so Yes takes its place.
    bool offered = std::find(box.buttons.begin(), box.buttons.end(), defaultAnswer) != box.buttons.end();
    box.defaultAnswer = offered ? defaultAnswer : box.buttons.front();
    return box;
}

const char* boxButtonLabel(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Yes: return "Ano";
        case BoxAnswer::No: return "Ne";
        case BoxAnswer::Cancel: return "Zrusit";
    }
    return "";
}

MessageBoxLayout layoutMessageBox(const MessageBoxModel& box, int width, int height) {
    // The sizes and weights measured here must match those drawMessageBox draws with, or the box
    // won't fit its text.
    int textWidth = platformTextWidth(box.caption, 18, 600);
    for (const std::string& line : box.lines) textWidth = std::max(textWidth, platformTextWidth(line, 14, 400));
    int n = int(box.buttons.size());
    int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
    int boxWidth = std::max({kMinBoxWidth, textWidth + 2 * kPad, buttonsWidth + 2 * kPad});
    // One line of text gives 46 + 20 + 16 + 30 + 18 = 130. The final 18 is the margin below the
    // buttons, subtracted again when their top is computed.
    int boxHeight = kBodyTop + int(box.lines.size()) * kLineHeight + 16 + kButtonHeight + 18;
    MessageBoxLayout layout;
    layout.box = modal::centredBox(width, height, boxWidth, boxHeight);
    // A window too narrow for the box narrows the buttons, never lets them
    // spill out of it.
    int room = layout.box.right - layout.box.left - 2 * kPad - (n - 1) * kButtonGap;
    // With three buttons in a box 284 wide, room is 284 - 36 - 20 = 228, so each gets 76. The
    // inner max avoids dividing by zero for a model without buttons.
    int buttonWidth = std::max(std::min(kButtonWidth, room / std::max(n, 1)), 8);
    int right = layout.box.right - kPad;
    int top = layout.box.bottom - 18 - kButtonHeight;
    layout.buttons.resize(size_t(n));
    // Placed from the right edge leftwards, while the index keeps the model's order: the last
    // button ends at the padding.
    for (int i = n - 1; i >= 0; --i) {
        layout.buttons[size_t(i)] = {right - buttonWidth, top, right, top + kButtonHeight};
        right -= buttonWidth + kButtonGap;
    }
    return layout;
}

std::optional<BoxAnswer> messageBoxKey(const MessageBoxModel& box, int virtualKey) {
    if (virtualKey == vk::Return) return box.defaultAnswer;
    if (virtualKey == vk::Escape) {
        bool hasCancel = std::find(box.buttons.begin(), box.buttons.end(), BoxAnswer::Cancel) != box.buttons.end();
        // makeMessageBox puts No in both kinds of box, so this fallback is an answer the box
        // offers.
        return hasCancel ? BoxAnswer::Cancel : BoxAnswer::No;
    }
    return std::nullopt;
}

// Right and bottom edges are exclusive, and the gaps between buttons belong to none of them.
int messageBoxButtonAt(const MessageBoxLayout& layout, int x, int y) {
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].contains(x, y)) return int(i);
    return -1;
}

std::optional<BoxAnswer> messageBoxClick(const MessageBoxModel& box, const MessageBoxLayout& layout, int x,
                                         int y) {
    int i = messageBoxButtonAt(layout, x, y);
    // The second test covers a layout with more buttons than the model.
    if (i < 0 || size_t(i) >= box.buttons.size()) return std::nullopt;
    return box.buttons[size_t(i)];
}

void drawMessageBox(PixelTarget t, const MessageBoxModel& box, const MessageBoxLayout& layout) {
    const ModalRect& r = layout.box;
    modal::bevel(t, r, modal::kBoxFill, modal::kBoxHighlight);
    platformDrawText(t, r.left + kPad, r.top + kTitleTop, box.caption, modal::kTitleColor, 18, 600);
    for (size_t i = 0; i < box.lines.size(); ++i)
        platformDrawText(t, r.left + kPad, r.top + kBodyTop + int(i) * kLineHeight, box.lines[i], modal::kBodyColor,
                         14, 400);
    // The hovered index uses the numbering of messageBoxButtonAt, whose -1 highlights nothing.
    for (size_t i = 0; i < box.buttons.size() && i < layout.buttons.size(); ++i)
        modal::button(t, layout.buttons[i], boxButtonLabel(box.buttons[i]), box.buttons[i] == box.defaultAnswer,
               box.hovered == int(i));
}

// --- Shared -------------------------------------------------------------------

void drawDialogBackdrop(PixelTarget t, const uint32_t* last, int lastWidth, int lastHeight) {
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels + size_t(y) * t.width;
        for (int x = 0; x < t.width; ++x) {
            if (last && x < lastWidth && y < lastHeight) {
                // Indexed by the old frame's own width, which may differ from the target's after a
                // resize. Masking the low bit of each channel stops the shift carrying it into the
                // next one, and two halves add up to at most 254, so no channel overflows. White
                // becomes 0x7F7F7F + 0x0C0A09 = 0x8B8988.
                uint32_t p = last[size_t(y) * lastWidth + x] & 0xFFFFFF;
                // Half the frame, half the backdrop colour, per channel.
                row[x] = ((p & 0xFEFEFE) >> 1) + ((kBackdrop & 0xFEFEFE) >> 1);
            } else {
                // Reached for pixels beyond the old frame, or for the whole target when there is
                // no frame; the colour is used at full strength here.
                row[x] = kBackdrop;
            }
        }
    }
}
