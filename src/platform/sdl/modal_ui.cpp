/*
 * Builds, lays out, answers and paints two modal dialogs, a question box and a folder picker with
 * a typed path, straight into a pixel buffer. No state is kept between calls: the caller holds a
 * model, has a layout computed from it or from the client size, and passes both back for hit tests
 * and drawing. Keys and clicks turn into an answer or an outcome, and the caller decides when to
 * close. Drawing and hit testing must use the same layout, or clicks miss the visible buttons. The
 * backdrop writes every pixel of the target, so it has to be painted before the box.
 */
#include "platform/sdl/modal_ui.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The overlay look, shared by both dialogs.
constexpr uint32_t kBackdrop = 0x181412;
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

constexpr int kPad = 18;          // inner margin of the box
constexpr int kTitleTop = 14;     // title row, from the box's top
constexpr int kBodyTop = 46;      // first text line
constexpr int kLineHeight = 20;   // text line pitch
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 10;
constexpr int kMinBoxWidth = 420;
constexpr int kEdgeMargin = 8;    // the box never touches the window edge
constexpr int kEntryBoxWidth = 560;
// Tall enough for the error line, which starts at 136 and is 13 high, so it ends at 149 and leaves
// 13 pixels below it.
constexpr int kEntryBoxHeight = 162;

// Right and bottom are exclusive. Edges are clamped to the target, so a rectangle from -5 to 10
// paints columns 0 to 9 and one wholly outside paints nothing.
void fill(PixelTarget t, ModalRect r, uint32_t color) {
    int left = std::clamp(r.left, 0, t.width), right = std::clamp(r.right, 0, t.width);
    int top = std::clamp(r.top, 0, t.height), bottom = std::clamp(r.bottom, 0, t.height);
    for (int y = top; y < bottom; ++y) std::fill(t.pixels + size_t(y) * t.width + left, t.pixels + size_t(y) * t.width + right, color);
}

// Fill, top row and left column in the highlight, second row darker, bottom
// row and right column in shade: the editor's bevelled panel.
void bevel(PixelTarget t, ModalRect r, uint32_t face, uint32_t highlight) {
    // The order decides the corners: shade is painted last, so it takes the top right and bottom
    // left pixels from the highlight. The second row starts one pixel in to keep the left
    // highlight unbroken.
    fill(t, r, face);
    fill(t, {r.left, r.top, r.right, r.top + 1}, highlight);
    fill(t, {r.left, r.top, r.left + 1, r.bottom}, highlight);
    fill(t, {r.left + 1, r.top + 1, r.right, r.top + 2}, kSecondRow);
    fill(t, {r.left, r.bottom - 1, r.right, r.bottom}, kShade);
    fill(t, {r.right - 1, r.top, r.right, r.bottom}, kShade);
}

void button(PixelTarget t, ModalRect r, const char* label, bool isDefault, bool hovered) {
    // Two offset shadows go down first; the face then covers all but a strip to the right and
    // below. They reach 4 pixels right of the button and 5 below it.
    fill(t, {r.left + 4, r.top + 5, r.right + 4, r.bottom + 5}, 0x131110);
    fill(t, {r.left + 2, r.top + 2, r.right + 2, r.bottom + 2}, 0x181514);
    uint32_t face = isDefault ? (hovered ? 0xE18836 : 0xD2792D) : (hovered ? 0x4A423D : 0x36312F);
    uint32_t highlight = isDefault ? 0xF5A85C : 0x494340;
    fill(t, r, face);
    fill(t, {r.left, r.top, r.right, r.top + 1}, highlight);
    fill(t, {r.left, r.top, r.left + 1, r.bottom}, highlight);
    fill(t, {r.left, r.bottom - 1, r.right, r.bottom}, 0x161413);
    fill(t, {r.right - 1, r.top, r.right, r.bottom}, 0x161413);
    int w = platformTextWidth(label, 14, 600);
    platformDrawText(t, r.left + (r.right - r.left - w) / 2, r.top + 7, label, isDefault ? 0xF8FAFC : 0xE2E5E9, 14,
                     600);
}

// Width gives way in a small window, height does not. A box of 420 in a window 400 wide becomes
// 384 at x = 8, while one that is too tall stays at y = 8 and runs past the bottom. The floor of 1
// keeps the width positive when the client size is 0 x 0.
ModalRect centredBox(int width, int height, int boxWidth, int boxHeight) {
    boxWidth = std::max(1, std::min(boxWidth, width - 2 * kEdgeMargin));
    int x = std::max((width - boxWidth) / 2, kEdgeMargin);
    int y = std::max((height - boxHeight) / 2, kEdgeMargin);
    return {x, y, x + boxWidth, y + boxHeight};
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the byte that begins the last character.
// For the bytes 61 C3 A9 it returns 1, so erasing from there removes both bytes of the accented
// letter. An empty string gives 0.
size_t lastCodePointStart(const std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return 0;
}

// Code point 0x10D becomes C4 8D: 0xC0 | 4, then 0x80 | 0x0D. The value is not checked here;
// folderEntryChar rejects surrogates and values above 0x10FFFF first.
void appendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

bool isFolder(const std::string& path) {
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

// --- Message box --------------------------------------------------------------

MessageBoxModel makeMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                               BoxAnswer defaultAnswer) {
    MessageBoxModel box;
    box.caption = caption;
    // Splits at each line feed and drops one carriage return before it. Empty text still gives one
    // empty line, and a trailing line feed adds an empty last line, which counts towards the box
    // height.
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        box.lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    box.buttons = {BoxAnswer::Yes, BoxAnswer::No};
    if (buttons == BoxButtons::YesNoCancel) box.buttons.push_back(BoxAnswer::Cancel);
    // Return answers with the default, so it has to be one of the buttons. Cancel asked for on a
    // YesNo box falls back to Yes, the first button.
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

// The widest of the minimum, the text and the button row sets the width. Three buttons need 3 * 96
// + 2 * 10 + 36 = 344, so the minimum of 420 still rules there. Two text lines give a height of 46
// + 40 + 16 + 30 + 18 = 150.
MessageBoxLayout layoutMessageBox(const MessageBoxModel& box, int width, int height) {
    int textWidth = platformTextWidth(box.caption, 18, 600);
    for (const std::string& line : box.lines) textWidth = std::max(textWidth, platformTextWidth(line, 14, 400));
    int n = int(box.buttons.size());
    int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
    int boxWidth = std::max({kMinBoxWidth, textWidth + 2 * kPad, buttonsWidth + 2 * kPad});
    int boxHeight = kBodyTop + int(box.lines.size()) * kLineHeight + 16 + kButtonHeight + 18;
    MessageBoxLayout layout;
    layout.box = centredBox(width, height, boxWidth, boxHeight);
    // A window too narrow for the box narrows the buttons, never lets them
    // spill out of it.
    int room = layout.box.right - layout.box.left - 2 * kPad - (n - 1) * kButtonGap;
    // With three buttons in a window 300 wide the box is 284, the room 284 - 36 - 20 = 228, and
    // each button 76.
    int buttonWidth = std::max(std::min(kButtonWidth, room / std::max(n, 1)), 8);
    int right = layout.box.right - kPad;
    int top = layout.box.bottom - 18 - kButtonHeight;
    layout.buttons.resize(size_t(n));
    // Placed from the right edge leftwards, but stored under the model's own index, so button i in
    // the layout is answer i in the model.
    for (int i = n - 1; i >= 0; --i) {
        layout.buttons[size_t(i)] = {right - buttonWidth, top, right, top + kButtonHeight};
        right -= buttonWidth + kButtonGap;
    }
    return layout;
}

// Escape must answer even without a Cancel button, and then means No. An empty result leaves the
// question open.
std::optional<BoxAnswer> messageBoxKey(const MessageBoxModel& box, int virtualKey) {
    if (virtualKey == vk::Return) return box.defaultAnswer;
    if (virtualKey == vk::Escape) {
        bool hasCancel = std::find(box.buttons.begin(), box.buttons.end(), BoxAnswer::Cancel) != box.buttons.end();
        return hasCancel ? BoxAnswer::Cancel : BoxAnswer::No;
    }
    return std::nullopt;
}

// Gaps between buttons and the rest of the box give -1, which messageBoxClick turns into no
// answer.
int messageBoxButtonAt(const MessageBoxLayout& layout, int x, int y) {
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].contains(x, y)) return int(i);
    return -1;
}

std::optional<BoxAnswer> messageBoxClick(const MessageBoxModel& box, const MessageBoxLayout& layout, int x,
                                         int y) {
    int i = messageBoxButtonAt(layout, x, y);
    // The upper check covers a layout that holds more buttons than the model passed with it.
    if (i < 0 || size_t(i) >= box.buttons.size()) return std::nullopt;
    return box.buttons[size_t(i)];
}

void drawMessageBox(PixelTarget t, const MessageBoxModel& box, const MessageBoxLayout& layout) {
    const ModalRect& r = layout.box;
    bevel(t, r, kBoxFill, kBoxHighlight);
    platformDrawText(t, r.left + kPad, r.top + kTitleTop, box.caption, kTitleColor, 18, 600);
    for (size_t i = 0; i < box.lines.size(); ++i)
        platformDrawText(t, r.left + kPad, r.top + kBodyTop + int(i) * kLineHeight, box.lines[i], kBodyColor, 14,
                         400);
    for (size_t i = 0; i < box.buttons.size() && i < layout.buttons.size(); ++i)
        button(t, layout.buttons[i], boxButtonLabel(box.buttons[i]), box.buttons[i] == box.defaultAnswer,
               box.hovered == int(i));
}

// --- In-app folder picker -------------------------------------------------------

FolderEntryLayout layoutFolderEntry(int width, int height) {
    FolderEntryLayout layout;
    layout.box = centredBox(width, height, kEntryBoxWidth, kEntryBoxHeight);
    // The field is 30 pixels high and sits between the label at 46 and the key hint at 114.
    layout.entry = {layout.box.left + kPad, layout.box.top + 70, layout.box.right - kPad, layout.box.top + 100};
    return layout;
}

std::string folderEntryPath(const FolderEntryModel& entry) {
    std::string text = entry.text;
    // Only a bare tilde or one followed by a slash is expanded: with HOME at /home/u, "~/a"
    // becomes "/home/u/a". A form such as "~name" stays literal, as does any tilde when HOME is
    // unset or not absolute.
    if (text == "~" || text.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/') text = std::string(home) + text.substr(1);
    }
    if (text.empty()) return std::string();
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(text, ec);
    if (ec) return std::string();
    // Dots are resolved on the text alone, without following symbolic links. "/a/b/../" becomes
    // "/a/" and then loses its slash, while the root "/" is kept.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Accepted leaves the text as typed, so the caller gets the finished path from folderEntryPath. A
// refused Return sets the error and stays pending; the next edit clears it.
EntryOutcome folderEntryKey(FolderEntryModel& entry, int virtualKey) {
    if (virtualKey == vk::Escape) return EntryOutcome::Cancelled;
    if (virtualKey == vk::Back) {
        if (!entry.text.empty()) entry.text.erase(lastCodePointStart(entry.text));
        entry.error.clear();
        return EntryOutcome::Pending;
    }
    if (virtualKey == vk::Return) {
        if (isFolder(folderEntryPath(entry))) return EntryOutcome::Accepted;
        entry.error = "Slozka neexistuje.";
    }
    return EntryOutcome::Pending;
}

void folderEntryChar(FolderEntryModel& entry, uint32_t cp) {
    // Control characters, such as those sent by Backspace and Enter, must not land in the path;
    // folderEntryKey handles those keys. Surrogates and values past 0x10FFFF have no valid UTF-8
    // form.
    if (cp < 32 || cp == 127 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    // Reserves the longest encoding, 4 bytes, before knowing the real length, so the text never
    // outgrows the limit nor ends in half a character.
    if (entry.text.size() + 4 > kFolderEntryLimit) return;
    appendUtf8(entry.text, cp);
    entry.error.clear();
}

void drawFolderEntry(PixelTarget t, const FolderEntryModel& entry, const FolderEntryLayout& layout) {
    const ModalRect& r = layout.box;
    bevel(t, r, kBoxFill, kBoxHighlight);
    platformDrawText(t, r.left + kPad, r.top + kTitleTop, entry.title, kTitleColor, 18, 600);
    platformDrawText(t, r.left + kPad, r.top + kBodyTop, "Cesta ke slozce", kBodyColor, 14, 400);
    const ModalRect& e = layout.entry;
    fill(t, e, kEntryFill);
    fill(t, {e.left, e.top, e.right, e.top + 1}, kEntryHighlight);
    fill(t, {e.left, e.top, e.left + 1, e.bottom}, kEntryHighlight);
    fill(t, {e.left + 1, e.top + 1, e.right, e.top + 2}, kSecondRow);
    fill(t, {e.left, e.bottom - 1, e.right, e.bottom}, kShade);
    fill(t, {e.right - 1, e.top, e.right, e.bottom}, kShade);
    // A long path shows its end, where the typing happens: the earliest
    // code-point start whose tail fits, found by halving (a tail's width
    // only shrinks as its start moves right).
    std::string shown = entry.text + "|";
    // Leaves 10 pixels free on each side of the text, matching the drawing offset below.
    const int room = (e.right - e.left) - 20;
    // The bar is always in the string, so there is at least one start and the size minus one below
    // cannot wrap.
    std::vector<size_t> starts;
    for (size_t i = 0; i < shown.size(); ++i)
        if ((static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80) starts.push_back(i);
    size_t lo = 0, hi = starts.size() - 1;  // the last start (the bar alone) always counts as fitting
    // With five starts where the tail fits from index 2 on, the middle 2 fits and hi becomes 2,
    // then 1 does not and lo becomes 2.
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (platformTextWidth(std::string_view(shown).substr(starts[mid]), 16, 600) <= room) hi = mid;
        else lo = mid + 1;
    }
    size_t from = starts[lo];
    platformDrawText(t, e.left + 10, e.top + 6, std::string_view(shown).substr(from), kEntryText, 16, 600);
    platformDrawText(t, r.left + kPad, r.top + 114, "Enter potvrdi  |  Esc zrusi  |  Backspace maze", kHintColor,
                     13, 400);
    if (!entry.error.empty()) platformDrawText(t, r.left + kPad, r.top + 136, entry.error, kErrorColor, 13, 400);
}

// --- Shared -------------------------------------------------------------------

void drawDialogBackdrop(PixelTarget t, const uint32_t* last, int lastWidth, int lastHeight) {
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels + size_t(y) * t.width;
        for (int x = 0; x < t.width; ++x) {
            // The last frame may differ in size from the target after a resize. It is read with
            // its own width as the row pitch, and pixels beyond it, or all of them when it is
            // null, get the plain backdrop.
            if (last && x < lastWidth && y < lastHeight) {
                // Dropping the low bit of each channel before the shift stops it leaking into the
                // channel below, and two halves cannot overflow 255. White becomes 0x7F7F7F +
                // 0x0C0A09 = 0x8B8988.
                uint32_t p = last[size_t(y) * lastWidth + x] & 0xFFFFFF;
                // Half the frame, half the backdrop colour, per channel.
                row[x] = ((p & 0xFEFEFE) >> 1) + ((kBackdrop & 0xFEFEFE) >> 1);
            } else {
                row[x] = kBackdrop;
            }
        }
    }
}
