// The program's own folder picker: a small folder browser drawn into the
// back buffer, for a user whom no desktop portal, zenity or kdialog answers.
// Both backends run it (sdl_dialogs.cpp in its event loop, the headless
// backend for scripts that ask for it), so everything here is plain data and
// functions: the model, the rules of its keys and clicks, one layout function
// that drawing and hit-testing share, and the drawing.
//
// What the user sees: the title; a ".." button and the path field; the list
// of the shown folder's sub-folders (sorted by byte value, hidden ones left
// out); a line for refusals and notes; "Nova slozka", "Vybrat" and "Zrusit".
//
// The rules:
//   - A click on a row selects it and puts its path in the field; a double
//     click, or Enter while the list has the keyboard, enters the selected
//     folder. Up and Down move the selection and keep it in view; the wheel
//     scrolls the list.
//   - ".." shows the parent folder.
//   - The field edits with Left, Right, Home, End, Delete, Backspace and
//     typing; Ctrl+A selects all of it and the next edit replaces it. "~" at
//     its start means $HOME; a relative path is taken from the shown folder.
//     Editing the field drops the list's selection, so "Vybrat" never answers
//     a row the user has typed past.
//   - Enter in the field: a path naming the shown folder answers it; a path
//     naming another folder shows that folder; anything else is refused with
//     "Slozka neexistuje.".
//   - "Nova slozka" makes a folder in the shown folder, named by the field
//     (a bare name, or a path whose parent is the shown folder), then lists
//     it selected. Refusals: "Slozka uz existuje.", "Slozku nelze vytvorit.",
//     "Napis do pole nazev nove slozky.", "Nazev nesmi zacinat teckou."
//   - "Vybrat" answers the selected folder, else the shown one; Esc and
//     "Zrusit" cancel (the answer is empty).
//
// Folders are read through bounded means: the directory is opened without
// waiting (O_NONBLOCK, and never followed into a non-directory), entries are
// typed from the directory itself where the file system says so, and at most
// kFolderListLimit sub-folders out of at most kFolderReadLimit entries are
// kept; a cut listing says so in the box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/modal_ui.h"

// --- Listing ------------------------------------------------------------------

constexpr size_t kFolderListLimit = 10000;   // sub-folders kept from one folder
constexpr size_t kFolderReadLimit = 100000;  // directory entries looked at in one folder

struct FolderListLimits {
    size_t folders = kFolderListLimit;
    size_t entries = kFolderReadLimit;
};

struct FolderListing {
    std::vector<std::string> names;  // sub-folders and links to folders, sorted by byte value
    bool readable = true;            // false: the folder could not be opened
    bool cut = false;                // true: a limit stopped the reading
};

// The visible sub-folders of folder: names starting with '.' are left out.
FolderListing listSubfolders(const std::string& folder, FolderListLimits limits = {});

// --- The browser's model --------------------------------------------------------

enum class BrowserFocus { List, Field };
enum class BrowserOutcome { Pending, Chosen, Cancelled };

// The buttons, in the order the layout places them.
enum BrowserButton { kBrowserParent, kBrowserNewFolder, kBrowserChoose, kBrowserCancel, kBrowserButtonCount };

struct FolderBrowser {
    std::string title;
    std::string shown;          // the listed folder: absolute, lexically normal, no trailing '/' but "/"
    FolderListing listing;
    int selected = -1;          // index into listing.names, -1 none
    int scroll = 0;             // the first listed row in view
    BrowserFocus focus = BrowserFocus::Field;

    std::string field;          // the path field, UTF-8
    size_t cursor = 0;          // byte offset into field, always at a code point start
    bool fieldAllSelected = false;  // after Ctrl+A: the next edit replaces the whole field

    std::string message;        // the line under the list: a refusal or a note
    bool messageIsError = false;

    std::string chosen;         // the answer, once the outcome is Chosen
    int hoveredButton = -1;     // BrowserButton under the mouse
    int pressedButton = -1;     // BrowserButton the left press began on
};

// How long the field may grow, in bytes.
constexpr size_t kFolderFieldLimit = 4096;
// Rows the wheel scrolls per notch.
constexpr int kWheelRows = 3;

// Where the picker opens: the folder last chosen by any folder picker in this
// run, else $HOME, else "/".
std::string folderBrowserStartFolder();
// Noted by the backends whenever a folder picker answers a folder.
void rememberChosenFolder(const std::string& folder);
// Back to no folder chosen yet (a fresh run).
void forgetChosenFolder();

// A browser showing startFolder (or its nearest existing ancestor).
FolderBrowser openFolderBrowser(const std::string& title, const std::string& startFolder);

// Lists folder and shows it, clearing the selection; the field becomes the
// folder's path with a trailing '/'. False (with the message set, nothing
// else changed) when folder is no folder.
bool browserShowFolder(FolderBrowser& browser, const std::string& folder);
void browserGoUp(FolderBrowser& browser);
// Selects row `index` (clamped; -1 clears), scrolls it into a view of
// visibleRows rows and puts its path in the field.
void browserSelect(FolderBrowser& browser, int index, int visibleRows);
bool browserEnterSelected(FolderBrowser& browser);
// "Nova slozka". True when the folder was made.
bool browserMakeFolder(FolderBrowser& browser, int visibleRows);
// What "Vybrat" answers: the selected folder, else the shown one.
std::string browserAnswer(const FolderBrowser& browser);
// Answers folder (Chosen, with `chosen` set) when it still is a folder; else
// refuses with "Slozka neexistuje." and stays Pending.
BrowserOutcome browserChoose(FolderBrowser& browser, const std::string& folder);
// The field as a path: "~" expanded, relative to the shown folder, lexically
// normal, without a trailing '/'. Empty for an empty field.
std::string browserFieldPath(const FolderBrowser& browser);
// Scrolls by whole rows (positive: down the list), clamped to the listing.
void browserScroll(FolderBrowser& browser, int rows, int visibleRows);

// A key press (auto-repeats included). Ctrl+A is a key with ctrl set.
BrowserOutcome browserKey(FolderBrowser& browser, int virtualKey, bool ctrl, int visibleRows);
// A typed character; control characters are ignored.
void browserChar(FolderBrowser& browser, uint32_t codePoint);

// --- Layout, input and drawing ----------------------------------------------------

struct BrowserRow {
    ModalRect rect;
    int entry = -1;  // index into listing.names
};

// Every rectangle of the box, computed once per frame from the window size and
// the model; drawing and hit-testing both read it.
struct FolderBrowserLayout {
    ModalRect box;
    ModalRect field;
    ModalRect list;
    ModalRect scrollTrack;      // empty when everything fits
    ModalRect scrollThumb;
    ModalRect buttons[kBrowserButtonCount];
    int messageTop = 0;         // the line for refusals and notes
    int rowHeight = 0;
    int visibleRows = 1;        // whole rows the list shows
    int firstRow = 0;           // the model's scroll, clamped to this size
    std::vector<BrowserRow> rows;  // the rows in view, top to bottom
    // The part of the field's text in view, as byte offsets: the cursor is
    // always inside it.
    size_t fieldFrom = 0;
    size_t fieldTo = 0;
};

FolderBrowserLayout layoutFolderBrowser(const FolderBrowser& browser, int width, int height);
// The row (index into listing.names) at a point, or -1.
int browserRowAt(const FolderBrowserLayout& layout, int x, int y);
int browserButtonAt(const FolderBrowserLayout& layout, int x, int y);
const char* browserButtonLabel(int button);
bool browserButtonEnabled(const FolderBrowser& browser, int button);
// The byte offset in the field nearest to x, for a click in the field.
size_t browserFieldOffsetAt(const FolderBrowser& browser, const FolderBrowserLayout& layout, int x);

// One window message given to the picker: keys, characters, the mouse and
// the wheel. ctrl is whether Ctrl is held for a key message.
BrowserOutcome browserMessage(FolderBrowser& browser, const FolderBrowserLayout& layout, const WindowMessage& m,
                              bool ctrl);

void drawFolderBrowser(PixelTarget target, const FolderBrowser& browser, const FolderBrowserLayout& layout);
