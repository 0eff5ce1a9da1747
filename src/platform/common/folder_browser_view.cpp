// The folder browser on screen: the one layout function, the mouse and key
// messages given to it, and its drawing in the overlays' look.
//
//   +--------------------------------------------------------------+
//   | Title                                                        |
//   | Slozka: /home/user/projects                                  |
//   | [..] [ /home/user/projects/                               ]  |
//   | +----------------------------------------------------------+ |
//   | | [] hra                                                  #| |
//   | | [] modely                                               #| |
//   | | ...                                                      | |
//   | +----------------------------------------------------------+ |
//   | refusals and notes                                           |
//   | [Nova slozka]                            [Vybrat] [Zrusit]   |
//   +--------------------------------------------------------------+
#include <algorithm>
#include <cstdlib>

#include "platform/common/folder_browser.h"

namespace {

constexpr int kBoxWidth = 640;
constexpr int kBoxHeight = 500;
// This floor wins over the window's height: when the window is too low, the box stays 240 pixels
// high and may reach past the window's edges.
constexpr int kMinBoxHeight = 240;
constexpr int kShownTop = 42;       // "Slozka: ..." line, from the box's top
constexpr int kFieldTop = 64;       // ".." button and field row
constexpr int kParentWidth = 44;
constexpr int kGap = 8;
constexpr int kRowHeight = 22;
constexpr int kListInset = 2;       // rows start inside the list's border
constexpr int kScrollWidth = 10;
constexpr int kMinThumb = 16;
constexpr int kMessageHeight = 20;
constexpr int kBottomPad = 18;      // under the buttons
constexpr int kNewFolderWidth = 120;
constexpr int kButtonWidth = 96;
// Layout, click handling and drawing share this inset. If one of them used another value, a click
// would put the cursor beside the character that was hit.
constexpr int kFieldTextInset = 10; // text starts this far into the field
constexpr int kFieldTextSize = 16;
constexpr int kRowTextSize = 14;

constexpr uint32_t kListFill = 0x231D1A;
constexpr uint32_t kRowSelected = 0x7A4A22;
// Used while the entry field has the focus, so the selected row stays visible but shows that keys
// go elsewhere.
constexpr uint32_t kRowSelectedUnfocused = 0x4E3A2C;
constexpr uint32_t kFolderGlyph = 0xD2A24C;
constexpr uint32_t kTrackFill = 0x2A2420;
constexpr uint32_t kFieldSelection = 0x6A4A2E;

// Size and weight must match those drawFolderBrowser uses for the field's text, since the view,
// the cursor and the click offsets are computed from these widths.
int fieldWidth(std::string_view text) { return platformTextWidth(text, kFieldTextSize, 600); }

// Byte offsets where UTF-8 code points begin, found by skipping continuation bytes (10xxxxxx),
// plus the text's length as a last entry. The bytes 61 C3 A9 give {0, 1, 3}, and an empty text
// gives {0}. Callers search over indices into this list, so a cut does not split a character, and
// size() - 1 is the index of the text's end.
std::vector<size_t> codePointStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

// The part of the field's text in view, with the cursor inside it: from the
// start while the text up to the cursor fits, else with the cursor at the
// right edge; then as far right as fits. A text's width only grows with its
// length, so each end is found by halving.
void fieldView(const FolderBrowser& b, int room, size_t& from, size_t& to) {
    const std::string& s = b.field;
    const std::vector<size_t> starts = codePointStarts(s);
    // Turns the cursor's byte offset into an index into starts. The cursor must not exceed the
    // field's length: the last entry, the length itself, is what a cursor at the end finds.
    const size_t cursorAt = size_t(std::lower_bound(starts.begin(), starts.end(), b.cursor) - starts.begin());
    auto width = [&](size_t i, size_t j) { return fieldWidth(std::string_view(s).substr(starts[i], starts[j] - starts[i])); };
    size_t lo = 0, hi = cursorAt;  // the first start whose text up to the cursor fits
    // With 10-pixel characters, a room of 100 and the cursor after the 15th character, this
    // settles on index 5: ten characters fit before the cursor, eleven do not. At worst it ends on
    // cursorAt, an empty stretch.
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (width(mid, cursorAt) <= room) hi = mid;
        else lo = mid + 1;
    }
    const size_t first = lo;
    // Starting the second search at the cursor keeps the cursor in view, as the text from first up
    // to it is already known to fit.
    lo = cursorAt;
    hi = starts.size() - 1;  // the last end that still fits
    while (lo < hi) {
        // Rounded up because lo moves to mid itself. Rounded down, lo = 4 and hi = 5 would give
        // mid = 4 again and the loop would not end.
        size_t mid = (lo + hi + 1) / 2;
        if (width(first, mid) <= room) lo = mid;
        else hi = mid - 1;
    }
    from = starts[first];
    to = starts[lo];
}

// The longest start of text that fits in room, with "..." when cut.
std::string fitted(const std::string& text, int room, int size, int weight) {
    if (platformTextWidth(text, size, weight) <= room) return text;
    const std::vector<size_t> starts = codePointStarts(text);
    size_t lo = 0, hi = starts.size() - 1;
    // The dots are measured together with the text, so the result fits as a whole. If not even one
    // character fits beside them, lo stays 0 and the dots alone are returned, even when they are
    // wider than room.
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (platformTextWidth(text.substr(0, starts[mid]) + "...", size, weight) <= room) lo = mid;
        else hi = mid - 1;
    }
    return text.substr(0, starts[lo]) + "...";
}

// The end of text that fits in room, with "..." in front when cut.
std::string fittedTail(const std::string& text, int room, int size, int weight) {
    if (platformTextWidth(text, size, weight) <= room) return text;
    const std::vector<size_t> starts = codePointStarts(text);
    size_t lo = 0, hi = starts.size() - 1;
    // The mirror of the search in fitted: hi begins at the text's end, where only the dots remain,
    // and moves left while the longer tail still fits.
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (platformTextWidth("..." + text.substr(starts[mid]), size, weight) <= room) hi = mid;
        else lo = mid + 1;
    }
    return "..." + text.substr(starts[lo]);
}

// An unreadable folder takes precedence over a shortened listing. Null means there is nothing to
// say, and drawFolderBrowser then leaves the line empty unless the model has a message.
const char* listingNote(const FolderBrowser& b) {
    if (!b.listing.readable) return "Slozku nelze precist.";
    if (b.listing.cut) return "Vypis je zkracen: slozka ma prilis mnoho polozek.";
    return nullptr;
}

// Only the choose and cancel buttons write outcome. The other two change the model and leave the
// caller's value, Pending, so the browser stays open.
void activate(FolderBrowser& b, int button, int visibleRows, BrowserOutcome& outcome) {
    switch (button) {
        case kBrowserParent: browserGoUp(b); break;
        case kBrowserNewFolder: browserMakeFolder(b, visibleRows); break;
        case kBrowserChoose: outcome = browserChoose(b, browserAnswer(b)); break;
        case kBrowserCancel: outcome = BrowserOutcome::Cancelled; break;
        default: break;
    }
}

}  // namespace

// Computes the rectangles and the visible part of rows and field from the model without changing
// it. Clicks and drawing both read the result, so it has to be made again after the model or the
// window size changes.
FolderBrowserLayout layoutFolderBrowser(const FolderBrowser& b, int width, int height) {
    using namespace modal;
    FolderBrowserLayout l;
    const int boxHeight = std::max(std::min(kBoxHeight, height - 2 * kEdgeMargin), kMinBoxHeight);
    l.box = centredBox(width, height, kBoxWidth, boxHeight);
    const ModalRect& r = l.box;
    // The right edge is kept at least one pixel beyond the left one. The min and max calls below
    // hold the buttons and the field between these two edges when the box is narrow.
    const int inner = r.left + kPad, innerRight = std::max(r.right - kPad, inner + 1);

    const int fieldTop = r.top + kFieldTop;
    l.buttons[kBrowserParent] = {inner, fieldTop, std::min(inner + kParentWidth, innerRight), fieldTop + kButtonHeight};
    l.field = {std::min(l.buttons[kBrowserParent].right + kGap, innerRight), fieldTop, innerRight,
               fieldTop + kButtonHeight};

    const int buttonsTop = r.bottom - kBottomPad - kButtonHeight;
    l.buttons[kBrowserNewFolder] = {inner, buttonsTop, std::min(inner + kNewFolderWidth, innerRight),
                                    buttonsTop + kButtonHeight};
    l.buttons[kBrowserCancel] = {std::max(innerRight - kButtonWidth, inner), buttonsTop, innerRight,
                                 buttonsTop + kButtonHeight};
    // The right-hand buttons are placed from the edge inwards: choose ends one gap before cancel
    // begins, so cancel must be laid out first.
    const int chooseRight = std::max(l.buttons[kBrowserCancel].left - kGap, inner);
    l.buttons[kBrowserChoose] = {std::max(chooseRight - kButtonWidth, inner), buttonsTop, chooseRight,
                                 buttonsTop + kButtonHeight};

    l.messageTop = buttonsTop - kGap - kMessageHeight;
    // The list fills what is left between the field and the message line, but keeps the height of
    // one row plus its insets even if it then runs into the message line.
    l.list = {inner, l.field.bottom + kGap + 2, innerRight, std::max(l.messageTop - 4, l.field.bottom + kGap + 2 + kRowHeight + 2 * kListInset)};
    l.rowHeight = kRowHeight;
    // Only whole rows count: a list 250 pixels high has 246 inside its insets, which gives 11 rows
    // and 4 pixels left over.
    l.visibleRows = std::max((l.list.bottom - l.list.top - 2 * kListInset) / kRowHeight, 1);

    const int n = int(b.listing.names.size());
    // With 30 names and 10 visible rows the last possible first row is 20, so a scroll of 25
    // becomes 20. A list that fits starts at 0.
    l.firstRow = std::clamp(b.scroll, 0, std::max(n - l.visibleRows, 0));
    const bool scrolls = n > l.visibleRows;
    const int rowsRight = l.list.right - kListInset - (scrolls ? kScrollWidth : 0);
    if (scrolls) {
        l.scrollTrack = {rowsRight, l.list.top + kListInset, l.list.right - kListInset, l.list.bottom - kListInset};
        const int track = l.scrollTrack.bottom - l.scrollTrack.top;
        // The thumb's share of the track is the visible share of the rows: for a track of 220 with
        // 10 of 30 rows shown it is 73 pixels. The inner min keeps the lower bound from exceeding
        // the upper one, which std::clamp requires.
        const int thumb = std::clamp(track * l.visibleRows / n, std::min(kMinThumb, track), track);
        // Scales the first row over the free part of the track. In the same example row 20 gives
        // 147 * 20 / 20 = 147, so the thumb ends exactly at the track's bottom.
        const int top = l.scrollTrack.top + (track - thumb) * l.firstRow / std::max(n - l.visibleRows, 1);
        l.scrollThumb = {l.scrollTrack.left + 2, top, l.scrollTrack.right, top + thumb};
    }
    for (int i = 0; i < l.visibleRows && l.firstRow + i < n; ++i) {
        const int top = l.list.top + kListInset + i * kRowHeight;
        // The entry is an index into listing.names, not the row's place on screen, so hits and the
        // selection are compared without adding the scroll again.
        l.rows.push_back({{l.list.left + kListInset, top, rowsRight, top + kRowHeight}, l.firstRow + i});
    }
    fieldView(b, std::max(l.field.right - l.field.left - 2 * kFieldTextInset, 1), l.fieldFrom, l.fieldTo);
    return l;
}

int browserRowAt(const FolderBrowserLayout& l, int x, int y) {
    for (const BrowserRow& row : l.rows)
        if (row.rect.contains(x, y)) return row.entry;
    return -1;
}

// Reports disabled buttons too; browserMessage filters them out through browserButtonEnabled.
int browserButtonAt(const FolderBrowserLayout& l, int x, int y) {
    for (int i = 0; i < kBrowserButtonCount; ++i)
        if (l.buttons[i].contains(x, y)) return i;
    return -1;
}

const char* browserButtonLabel(int button) {
    switch (button) {
        case kBrowserParent: return "..";
        case kBrowserNewFolder: return "Nova slozka";
        case kBrowserChoose: return "Vybrat";
        case kBrowserCancel: return "Zrusit";
        default: return "";
    }
}

bool browserButtonEnabled(const FolderBrowser& b, int button) {
    return button != kBrowserParent || b.shown != "/";
}

// Picks the character boundary nearest to x within the visible text. With 10-pixel characters, a
// click 17 pixels in gives the second boundary. At 15 pixels two are equally near and the earlier
// one stays, as only a smaller distance replaces it. Clicks beyond either end give fieldFrom or
// fieldTo.
size_t browserFieldOffsetAt(const FolderBrowser& b, const FolderBrowserLayout& l, int x) {
    const int textLeft = l.field.left + kFieldTextInset;
    size_t best = l.fieldFrom;
    int bestDistance = std::abs(x - textLeft);
    for (size_t i = l.fieldFrom; i < l.fieldTo;) {
        ++i;
        while (i < l.fieldTo && (static_cast<unsigned char>(b.field[i]) & 0xC0) == 0x80) ++i;
        const int at = textLeft + fieldWidth(std::string_view(b.field).substr(l.fieldFrom, i - l.fieldFrom));
        if (std::abs(x - at) < bestDistance) {
            best = i;
            bestDistance = std::abs(x - at);
        }
    }
    return best;
}

// The layout must describe the model as it is now, because the rows and field offsets in it are
// used as indices into the model. The result is Pending until a key or a button settles the
// answer.
BrowserOutcome browserMessage(FolderBrowser& b, const FolderBrowserLayout& l, const WindowMessage& m, bool ctrl) {
    // The model scrolls within what this layout shows.
    b.scroll = l.firstRow;
    BrowserOutcome outcome = BrowserOutcome::Pending;
    auto enabledButtonAt = [&](int x, int y) {
        const int i = browserButtonAt(l, x, y);
        return i >= 0 && browserButtonEnabled(b, i) ? i : -1;
    };
    switch (m.kind) {
        case MessageKind::KeyDown:
            // Holding Enter or Esc must not answer a box that a later
            // repeat would meet.
            if (m.repeat && (m.key == vk::Return || m.key == vk::Escape)) break;
            outcome = browserKey(b, m.key, ctrl, l.visibleRows);
            break;
        case MessageKind::Char: browserChar(b, m.character); break;
        case MessageKind::MouseMove: b.hoveredButton = enabledButtonAt(m.x, m.y); break;
        case MessageKind::LeftDown:
        case MessageKind::LeftDoubleClick: {
            // A press outside the enabled buttons stores -1, so a later release over a button does
            // nothing.
            b.pressedButton = enabledButtonAt(m.x, m.y);
            const int row = browserRowAt(l, m.x, m.y);
            if (row >= 0) {
                browserSelect(b, row, l.visibleRows);
                // Entering comes after selecting, since it acts on the selected row. The layout
                // may describe the former folder afterwards, and it is not read again here.
                if (m.kind == MessageKind::LeftDoubleClick) browserEnterSelected(b);
            } else if (l.field.contains(m.x, m.y)) {
                b.focus = BrowserFocus::Field;
                b.fieldAllSelected = false;
                b.cursor = browserFieldOffsetAt(b, l, m.x);
            }
            break;
        }
        case MessageKind::LeftUp: {
            // A button acts where the press began and the release ends on it.
            const int pressed = b.pressedButton;
            // Cleared before acting, whether or not the release hits the button, so one press acts
            // at most once.
            b.pressedButton = -1;
            if (pressed >= 0 && enabledButtonAt(m.x, m.y) == pressed) activate(b, pressed, l.visibleRows, outcome);
            break;
        }
        case MessageKind::MouseWheel: browserScroll(b, -m.wheelY * kWheelRows, l.visibleRows); break;
        default: break;
    }
    return outcome;
}

void drawFolderBrowser(PixelTarget t, const FolderBrowser& b, const FolderBrowserLayout& l) {
    using namespace modal;
    const ModalRect& r = l.box;
    const int innerWidth = r.right - r.left - 2 * kPad;
    bevel(t, r, kBoxFill, kBoxHighlight);
    platformDrawText(t, r.left + kPad, r.top + kTitleTop, fitted(b.title, innerWidth, 18, 600), kTitleColor, 18, 600);
    const std::string prefix = "Slozka: ";
    platformDrawText(t, r.left + kPad, r.top + kShownTop,
                     prefix + fittedTail(b.shown, innerWidth - platformTextWidth(prefix, 13, 400), 13, 400),
                     kHintColor, 13, 400);

    // The field, its Ctrl+A selection and its cursor.
    entryField(t, l.field);
    const int textLeft = l.field.left + kFieldTextInset;
    const int textTop = l.field.top + (l.field.bottom - l.field.top - 18) / 2;
    const std::string_view shown = std::string_view(b.field).substr(l.fieldFrom, l.fieldTo - l.fieldFrom);
    // The selection covers the visible stretch only, even when the field's text runs on beyond it.
    if (b.fieldAllSelected)
        fill(t, {textLeft - 1, l.field.top + 5, textLeft + fieldWidth(shown) + 1, l.field.bottom - 5}, kFieldSelection);
    platformDrawText(t, textLeft, textTop, shown, kEntryText, kFieldTextSize, 600);
    // Relies on the cursor not lying before fieldFrom, which fieldView ensures. With a layout made
    // from an older state the unsigned subtraction could wrap.
    const int cursorX = textLeft + fieldWidth(std::string_view(b.field).substr(l.fieldFrom, b.cursor - l.fieldFrom));
    fill(t, {cursorX, l.field.top + 6, cursorX + 2, l.field.bottom - 6},
         b.focus == BrowserFocus::Field ? kEntryHighlight : kHintColor);

    // The list.
    bevel(t, l.list, kListFill, kShade);
    // Taken from the rows, whose right edge already leaves space for the scroll bar, so names are
    // cut before it.
    const int rowsRight = l.rows.empty() ? l.list.right : l.rows.front().rect.right;
    for (const BrowserRow& row : l.rows) {
        const ModalRect& rr = row.rect;
        const bool selected = row.entry == b.selected;
        if (selected) fill(t, rr, b.focus == BrowserFocus::List ? kRowSelected : kRowSelectedUnfocused);
        const int glyphTop = rr.top + (kRowHeight - 10) / 2;
        fill(t, {rr.left + 6, glyphTop, rr.left + 11, glyphTop + 2}, kFolderGlyph);  // the tab
        fill(t, {rr.left + 6, glyphTop + 2, rr.left + 19, glyphTop + 10}, kFolderGlyph);
        const std::string& name = b.listing.names[size_t(row.entry)];
        platformDrawText(t, rr.left + 26, rr.top + (kRowHeight - 16) / 2,
                         fitted(name, rowsRight - rr.left - 30, kRowTextSize, 400),
                         selected ? 0xFFFFFFu : kEntryText, kRowTextSize, 400);
    }
    // Limited to readable folders, so that a failed listing is not presented as an empty one.
    if (b.listing.names.empty() && b.listing.readable)
        platformDrawText(t, l.list.left + 10, l.list.top + 8, "(zadne podslozky)", kHintColor, 13, 400);
    // The layout sets the track only when the names exceed the visible rows, so its width tells
    // whether a bar is needed.
    if (l.scrollTrack.right > l.scrollTrack.left) {
        fill(t, l.scrollTrack, kTrackFill);
        fill(t, l.scrollThumb, kBoxHighlight);
    }

    // The line for refusals and notes: the last refusal or note, else what
    // the listing has to say.
    const char* listing = listingNote(b);
    if (!b.message.empty() || listing) {
        // With no message from the model, an unreadable folder is coloured as an error and a
        // shortened listing as a hint.
        const bool error = b.message.empty() ? !b.listing.readable : b.messageIsError;
        platformDrawText(t, r.left + kPad, l.messageTop + 2,
                         fitted(b.message.empty() ? listing : b.message, innerWidth, 13, 400),
                         error ? kErrorColor : kHintColor, 13, 400);
    }

    for (int i = 0; i < kBrowserButtonCount; ++i)
        button(t, l.buttons[i], browserButtonLabel(i), i == kBrowserChoose, b.hoveredButton == i,
               browserButtonEnabled(b, i));
}
