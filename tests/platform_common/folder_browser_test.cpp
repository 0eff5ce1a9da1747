// The program's own folder picker: listing, the field's editing keys, where
// Enter and "Nova slozka" lead, the selection and scrolling, and the one
// layout that drawing and clicks share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/folder_browser.h"
#include "platform_common/image_test_support.h"

namespace fs = std::filesystem;
using imagetest::TempFolder;

namespace {

// Sets $HOME for one test and puts the old value back.
struct HomeGuard {
    // Empty means HOME was not set at all, which the destructor must tell apart from HOME set to
    // an empty string.
    std::optional<std::string> saved;
    explicit HomeGuard(const char* value) {
        // The value is copied into a std::string before setenv or unsetenv runs, because either
        // call may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("HOME")) saved = old;
        if (value) setenv("HOME", value, 1);
        else unsetenv("HOME");
    }
    // Guards may nest in one test: they are destroyed in reverse order, so an inner guard restores
    // the outer guard's HOME before the outer one restores the real one.
    ~HomeGuard() {
        if (saved) setenv("HOME", saved->c_str(), 1);
        else unsetenv("HOME");
        // The remembered folder lives outside any FolderBrowser, so without this a test's choice
        // would decide where a later test starts.
        forgetChosenFolder();
    }
};

// A folder with sub-folders, a hidden one, files, links and a FIFO.
class FolderTree : public ::testing::Test {
protected:
    // Gives five listable names, which the tests address by their sorted index: 0 "Z", 1 "a", 2
    // "b", 3 "odkaz", 4 "\xC3\xA9t". Adding a visible folder here shifts those indices and the
    // expected listing.
    void SetUp() override {
        for (const char* d : {"b", "a", "Z", "\xC3\xA9t", ".git", "a/uvnitr"}) fs::create_directories(root.path / d);
        std::ofstream(root.path / "c.txt") << "x";
        fs::create_directory_symlink(root.path / "a", root.path / "odkaz");
        fs::create_symlink(root.path / "c.txt", root.path / "k-souboru");
        // The target is not created anywhere, and create_symlink does not check it, so this is a
        // dangling link.
        fs::create_symlink(root.path / "nikde", root.path / "mrtvy");
        // Opening a FIFO for reading normally blocks until a writer comes, so a listing that
        // opened it carelessly would hang the test rather than fail it. A failed mkfifo is fatal
        // here, so the test body does not run on an incomplete tree.
        ASSERT_EQ(::mkfifo((root.path / "roura").c_str(), 0600), 0);
    }
    void TearDown() override { forgetChosenFolder(); }
    std::string at(const std::string& name) const { return (root.path / name).string(); }
    FolderBrowser open() { return openFolderBrowser("Vyber", root.path.string()); }
    TempFolder root;
};

TEST_F(FolderTree, ListsVisibleSubfoldersAndLinksToFoldersInByteOrder) {
    // The first bytes are 0x5A, 0x61, 0x62, 0x6F and 0xC3. The accented name comes last because
    // std::string compares bytes as unsigned; as signed chars 0xC3 would be negative and come
    // first.
    FolderListing listing = listSubfolders(root.path.string());
    EXPECT_TRUE(listing.readable);
    EXPECT_FALSE(listing.cut);
    // Upper case before lower case, a UTF-8 name after ASCII; no hidden
    // folder, file, link to a file, broken link or FIFO.
    EXPECT_EQ(listing.names, (std::vector<std::string>{"Z", "a", "b", "odkaz", "\xC3\xA9t"}));

    // Nothing that is not a folder is read as one; the FIFO is not waited on.
    for (const char* name : {"roura", "c.txt", "chybi", "k-souboru"}) {
        FolderListing none = listSubfolders(at(name));
        // The readable flag is what separates a path that could not be listed from a folder that
        // has no sub-folders, since both give an empty list of names.
        EXPECT_FALSE(none.readable) << name;
        EXPECT_TRUE(none.names.empty()) << name;
    }
}

TEST(FolderListing, LimitsCutTheListingAndTheBoxSaysSo) {
    TempFolder root;
    for (int i = 0; i < 8; ++i) fs::create_directory(root.path / ("d" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) std::ofstream(root.path / ("f" + std::to_string(i))) << i;
    // Fourteen entries: eight folders, four files, "." and "..".
    struct Case {
        // The two limits handed to listSubfolders: how many names are kept, and how many directory
        // entries are read, whatever their kind.
        size_t folders, entries;
        size_t most;  // at most this many names
        // Directory order is not fixed. With three entries read, they may be "." and ".." and a
        // file, giving no folder, or three folders, so that case can check just a range of 0 to 3.
        size_t least;
        bool cut;
    };
    // Reaching a limit exactly is not a cut: 8 folders with a limit of 8 and 14 entries with a
    // limit of 14 are complete. A limit of 7 leaves the eighth folder out and sets the flag.
    const Case cases[] = {
        {8, 14, 8, 8, false},    // every folder fits, every entry is read
        {7, 100, 7, 7, true},    // one folder more than is kept
        {100, 3, 3, 0, true},    // the entries run out first
        {100, 100, 8, 8, false},
    };
    for (const Case& c : cases) {
        FolderListing listing = listSubfolders(root.path.string(), {c.folders, c.entries});
        EXPECT_LE(listing.names.size(), c.most) << c.folders << " " << c.entries;
        EXPECT_GE(listing.names.size(), c.least) << c.folders << " " << c.entries;
        EXPECT_EQ(listing.cut, c.cut) << c.folders << " " << c.entries;
        // Whatever subset was read, it must come back sorted, also when the listing was cut.
        EXPECT_TRUE(std::is_sorted(listing.names.begin(), listing.names.end()));
    }

    FolderBrowser browser = openFolderBrowser("Vyber", root.path.string());
    FolderBrowserLayout layout = layoutFolderBrowser(browser, 1360, 820);
    std::vector<uint32_t> pixels(size_t(1360) * 820, 0);
    // Eight folders are far below the default limit, so the flag is set by hand. The layout was
    // computed before that, which means drawing must take the flag from the browser and find room
    // for the note in the layout as it stands.
    browser.listing.cut = true;
    drawFolderBrowser({pixels.data(), 1360, 820}, browser, layout);
    // Counts the pixels in a strip 18 high and 282 wide that differ from the box background
    // 0x312924. The low threshold of 20 proves that text is there without depending on the exact
    // glyph shapes.
    int ink = 0;  // the note about the cut listing, in the message line
    for (int y = layout.messageTop; y < layout.messageTop + 18; ++y)
        for (int x = layout.box.left + 18; x < layout.box.left + 300; ++x) ink += pixels[size_t(y) * 1360 + x] != 0x312924u;
    EXPECT_GT(ink, 20);
}

TEST(FolderListing, AFolderOfManyFoldersKeepsTheFirstTenThousand) {
    TempFolder root;
    // Twenty more than the limit, listed with the default limits. The default entry limit must not
    // take effect first, or fewer than kFolderListLimit names would come back.
    for (size_t i = 0; i < kFolderListLimit + 20; ++i) fs::create_directory(root.path / std::to_string(i));
    FolderListing listing = listSubfolders(root.path.string());
    EXPECT_EQ(listing.names.size(), kFolderListLimit);
    EXPECT_TRUE(listing.cut);
}

// --- The field --------------------------------------------------------------------

struct Op {
    // A non-zero ch makes the step a typed character and key is then ignored; otherwise key and
    // ctrl are sent as a key press.
    int key = 0;        // a key press, or
    bool ctrl = false;
    uint32_t ch = 0;    // a typed character
};
Op key(int k) { return {k, false, 0}; }
Op ctrlKey(int k) { return {k, true, 0}; }
Op ch(uint32_t c) { return {0, false, c}; }

TEST(FolderBrowserField, EditingKeysWorkOnWholeCodePoints) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Op> ops;
        std::string expected;
        // A byte offset into the field, not a count of letters: after a two-byte letter and "-" it
        // is 3.
        size_t cursor;
    };
    const int A = vk::letter('A');
    // In "a\xC3\xA9" "b" the literal is split because a hex escape takes every hex digit that
    // follows, so an unsplit \xA9b would be read as one escape. In the last case the four refused
    // values add nothing and 0xE9 adds two bytes, which moves the cursor from 1 to 3.
    const Case cases[] = {
        {"left twice then type", "abc", {key(vk::Left), key(vk::Left), ch('X')}, "aXbc", 2},
        {"home then type", "abc", {key(vk::Home), ch('X')}, "Xabc", 1},
        {"home then delete", "abc", {key(vk::Home), key(vk::Delete)}, "bc", 0},
        {"end then backspace", "abc", {key(vk::Home), key(vk::End), key(vk::Back)}, "ab", 2},
        {"backspace takes a two-byte letter", "a\xC3\xA9" "b", {key(vk::Left), key(vk::Back)}, "ab", 1},
        {"delete takes a four-byte one", "a\xF0\x9F\x98\x80", {key(vk::Left), key(vk::Delete)}, "a", 1},
        {"right over a two-byte letter", "\xC3\xA9x", {key(vk::Home), key(vk::Right), ch('-')}, "\xC3\xA9-x", 3},
        {"nothing past either end", "ab", {key(vk::Right), key(vk::Delete), key(vk::Home), key(vk::Left), key(vk::Back)}, "ab", 0},
        {"ctrl+a then typing replaces", "/dlouha/cesta", {ctrlKey(A), ch('x'), ch('y')}, "xy", 2},
        {"ctrl+a then backspace clears", "abc", {ctrlKey(A), key(vk::Back)}, "", 0},
        {"ctrl+a then delete clears", "abc", {ctrlKey(A), key(vk::Delete)}, "", 0},
        {"ctrl+a then left keeps the text", "abc", {ctrlKey(A), key(vk::Left), ch('Z')}, "Zabc", 1},
        {"ctrl+a then right keeps the text", "abc", {ctrlKey(A), key(vk::Right), ch('Z')}, "abcZ", 4},
        {"A without ctrl is left to the typing", "abc", {key(A)}, "abc", 3},
        {"control characters and surrogates are no text", "a", {ch(9), ch(127), ch(0xD800), ch(0x110000), ch(0xE9)}, "a\xC3\xA9", 3},
    };
    for (const Case& c : cases) {
        FolderBrowser b;
        b.field = c.text;
        // The field is assigned directly, so the cursor has to be moved to its end by hand; the
        // expected results count from there.
        b.cursor = c.text.size();
        for (const Op& op : c.ops) {
            // The 5 is the number of visible list rows, which matters when a key moves the
            // selection.
            if (op.ch) browserChar(b, op.ch);
            else browserKey(b, op.key, op.ctrl, 5);
        }
        EXPECT_EQ(b.field, c.expected) << c.name;
        EXPECT_EQ(b.cursor, c.cursor) << c.name;
        // None of these keys may hand the keyboard to the list, not even Left or Backspace at the
        // very start of the text.
        EXPECT_EQ(b.focus, BrowserFocus::Field) << c.name;
    }
}

TEST(FolderBrowserField, GrowsToItsLimitAndCtrlAReplacesEvenThen) {
    FolderBrowser b;
    // One byte of room is left. The two-byte letter must be refused whole, since storing its first
    // byte alone would break the UTF-8, while the one-byte 'y' still fits and fills the field.
    b.field.assign(kFolderFieldLimit - 1, 'x');
    b.cursor = b.field.size();
    browserChar(b, 0xE9);  // two bytes: one too many
    EXPECT_EQ(b.field.size(), kFolderFieldLimit - 1);
    browserChar(b, 'y');
    EXPECT_EQ(b.field.size(), kFolderFieldLimit);
    // The field is now full. The marked text has to be removed before the length is checked,
    // otherwise the replacement would be refused as too long.
    browserKey(b, vk::letter('A'), true, 5);
    browserChar(b, 0xE9);
    EXPECT_EQ(b.field, "\xC3\xA9");
}

TEST_F(FolderTree, TheFieldIsAPathFromTheShownFolderWithTildeForHome) {
    HomeGuard home(at("b").c_str());
    FolderBrowser b = open();
    const std::string shown = root.path.string();
    struct Case {
        const char* field;
        std::string path;
    };
    // Paths are resolved by their text, without asking the disk: "~/x/../y/" becomes "/y" under
    // home although neither x nor y exists. The tilde counts when it stands alone or before a
    // slash, so "~jan" is an ordinary name in the shown folder. An empty field stays empty instead
    // of meaning the shown folder.
    const Case cases[] = {
        {"~", at("b")},
        {"~/", at("b")},
        {"~/x/../y/", at("b") + "/y"},
        {"a", at("a")},
        {"a/../Z/", at("Z")},
        {"..", root.path.parent_path().string()},
        {"/usr//lib/./x/", "/usr/lib/x"},
        {"~jan", at("~jan")},  // another user's home is not looked up
        {"", ""},
    };
    for (const Case& c : cases) {
        b.field = c.field;
        EXPECT_EQ(browserFieldPath(b), c.path) << c.field;
    }
}

TEST_F(FolderTree, EnterInTheFieldAnswersTheShownFolderOrShowsAnother) {
    struct Case {
        std::string field;
        BrowserOutcome outcome;
        std::string shown;    // after the Enter
        const char* message;  // after the Enter
    };
    const std::string here = root.path.string();
    // Enter answers when the field names the folder already shown, with or without a trailing
    // slash. Any other existing folder is shown first and needs a second Enter. A file gets the
    // same message as a missing path, and a refusal leaves the shown folder as it was.
    const Case cases[] = {
        {here, BrowserOutcome::Chosen, here, ""},
        {here + "/", BrowserOutcome::Chosen, here, ""},
        {"a", BrowserOutcome::Pending, at("a"), ""},
        {at("a") + "/uvnitr", BrowserOutcome::Pending, at("a/uvnitr"), ""},
        {"odkaz", BrowserOutcome::Pending, at("odkaz"), ""},  // a link to a folder shows it under its own name
        {"chybi", BrowserOutcome::Pending, here, "Slozka neexistuje."},
        {"c.txt", BrowserOutcome::Pending, here, "Slozka neexistuje."},
        {"", BrowserOutcome::Pending, here, "Napis do pole cestu ke slozce."},
    };
    for (const Case& c : cases) {
        // A fresh browser for each case, because a successful Enter changes the shown folder that
        // the next relative path would start from.
        FolderBrowser b = open();
        b.field = c.field;
        b.cursor = c.field.size();
        EXPECT_EQ(browserKey(b, vk::Return, false, 5), c.outcome) << c.field;
        EXPECT_EQ(b.shown, c.shown) << c.field;
        EXPECT_EQ(b.message, c.message) << c.field;
        if (c.outcome == BrowserOutcome::Chosen) {
            EXPECT_EQ(b.chosen, here) << c.field;
        }
    }
}

TEST_F(FolderTree, EnterWithTheListFocusedEntersTheSelectedFolder) {
    FolderBrowser b = open();
    // With nothing selected the first Down takes index 0, "Z"; the second moves to index 1.
    browserKey(b, vk::Down, false, 5);
    browserKey(b, vk::Down, false, 5);  // "a"
    EXPECT_EQ(b.field, at("a"));
    EXPECT_EQ(browserKey(b, vk::Return, false, 5), BrowserOutcome::Pending);
    EXPECT_EQ(b.shown, at("a"));
    EXPECT_EQ(b.listing.names, std::vector<std::string>{"uvnitr"});
    EXPECT_EQ(b.selected, -1);
    // Entering a folder leaves its path with a trailing slash in the field, so a name typed next
    // continues the path.
    EXPECT_EQ(b.field, at("a") + "/");

    // Typing drops the selection: Enter then goes by the field.
    browserKey(b, vk::Down, false, 5);
    // Down has put the path of "uvnitr" in the field, and the slash leaves it naming the same
    // folder. Enter therefore still gets there, this time through the field and not through the
    // selection.
    browserChar(b, '/');
    EXPECT_EQ(b.selected, -1);
    EXPECT_EQ(browserKey(b, vk::Return, false, 5), BrowserOutcome::Pending);
    EXPECT_EQ(b.shown, at("a/uvnitr"));
    EXPECT_EQ(browserKey(b, vk::Escape, false, 5), BrowserOutcome::Cancelled);
}

TEST_F(FolderTree, NewFolderIsMadeInTheShownFolderOrRefusedWithAReason) {
    // Home points into the tree so that "~/jinde" would land in "b", where the check at the end
    // can look for it.
    HomeGuard home(at("b").c_str());
    struct Case {
        std::string field;
        const char* message;
        std::string made;  // the folder that must exist afterwards, if any
    };
    const std::string here = root.path.string();
    // The field must name one new entry directly in the shown folder; a full path is accepted when
    // its parent is that folder. "mrtvy" occupies the name but leads to no folder, so it counts as
    // impossible to create and not as existing. The 300-byte name exceeds the 255 bytes that
    // common file systems allow.
    const Case cases[] = {
        {"nova", "Slozka vytvorena.", at("nova")},
        {here + "/dalsi", "Slozka vytvorena.", at("dalsi")},
        {"\xC5\xBEluta", "Slozka vytvorena.", at("\xC5\xBEluta")},
        {"a", "Slozka uz existuje.", ""},
        {"odkaz", "Slozka uz existuje.", ""},
        {"c.txt", "Slozku nelze vytvorit.", ""},
        {"mrtvy", "Slozku nelze vytvorit.", ""},
        {std::string(300, 'x'), "Slozku nelze vytvorit.", ""},
        {".skryta", "Nazev nesmi zacinat teckou.", ""},
        {"", "Napis do pole nazev nove slozky.", ""},
        {here + "/", "Napis do pole nazev nove slozky.", ""},
        {"a/hloubeji", "Napis do pole nazev nove slozky.", ""},
        {"~/jinde", "Napis do pole nazev nove slozky.", ""},
    };
    for (const Case& c : cases) {
        // Folders made by earlier cases stay on disk, so each case opens the browser anew and
        // counts the names itself before it acts.
        FolderBrowser b = open();
        b.field = c.field;
        b.cursor = c.field.size();
        const size_t before = b.listing.names.size();
        const bool made = browserMakeFolder(b, 5);
        EXPECT_EQ(b.message, c.message) << c.field;
        EXPECT_EQ(made, !c.made.empty()) << c.field;
        if (made) {
            // Listed, selected, and its path in the field.
            EXPECT_TRUE(fs::is_directory(c.made)) << c.field;
            EXPECT_EQ(b.listing.names.size(), before + 1) << c.field;
            // Fatal, because a selection of -1 cast to size_t would index far outside the names
            // below.
            ASSERT_GE(b.selected, 0) << c.field;
            EXPECT_EQ(at(b.listing.names[size_t(b.selected)]), c.made) << c.field;
            EXPECT_EQ(b.field, c.made) << c.field;
            EXPECT_FALSE(b.messageIsError) << c.field;
        } else {
            EXPECT_TRUE(b.messageIsError) << c.field;
            EXPECT_EQ(b.listing.names.size(), before) << c.field;
        }
    }
    // A refusal message alone would not prove that nothing was made, so the disk is checked for
    // the paths the refused names could have led to.
    EXPECT_FALSE(fs::exists(at("a/hloubeji")));
    EXPECT_FALSE(fs::exists(at("b/jinde")));
    EXPECT_FALSE(fs::exists(at(".skryta")));
}

// --- Moving around ------------------------------------------------------------------

TEST(FolderBrowserList, SelectionStaysInViewAndTheWheelScrollsWithinTheList) {
    TempFolder root;
    for (int i = 0; i < 10; ++i) fs::create_directory(root.path / ("d" + std::to_string(i)));
    FolderBrowser b = openFolderBrowser("Vyber", root.path.string());
    // Ten folders in three rows: the largest first row is 10 - 3 = 7.
    const int rows = 3;
    struct Step {
        const char* what;
        int key;     // a key, or
        int scroll;  // rows to scroll when key is 0
        int selected, firstRow;
    };
    // The steps share one browser, each starting where the last one ended. Wheeling to the top
    // leaves row 8 selected but out of view; Down then selects 9 and scrolls just far enough to
    // show it, 9 - 3 + 1 = 7. Wheeling moves the view and leaves the selection alone.
    const Step steps[] = {
        {"up with nothing selected takes the last", vk::Up, 0, 9, 7},
        {"up", vk::Up, 0, 8, 7},
        {"wheel to the top", 0, -20, 8, 0},
        {"down brings the selection back", vk::Down, 0, 9, 7},
        {"down stops at the end", vk::Down, 0, 9, 7},
        {"wheel past the end stops", 0, 20, 9, 7},
        {"wheel up a little", 0, -3, 9, 4},
    };
    for (const Step& s : steps) {
        if (s.key) browserKey(b, s.key, false, rows);
        else browserScroll(b, s.scroll, rows);
        EXPECT_EQ(b.selected, s.selected) << s.what;
        EXPECT_EQ(b.scroll, s.firstRow) << s.what;
    }
    b.selected = -1;
    // Rows 5 to 7 are in view, so selecting row 0 has to scroll upwards.
    b.scroll = 5;
    browserKey(b, vk::Down, false, rows);  // nothing selected: the first, brought into view
    EXPECT_EQ(b.selected, 0);
    EXPECT_EQ(b.scroll, 0);
    EXPECT_EQ(b.focus, BrowserFocus::List);

    // The wheel message, in a window that shows two rows: a notch towards the
    // user scrolls kWheelRows down, one away scrolls back.
    FolderBrowserLayout small = layoutFolderBrowser(b, 660, 256);
    // Two rows leave 10 - 2 = 8 rows of scrolling. The check on kWheelRows holds as long as one
    // notch is no larger than that; beyond it the end of the list would clamp the scroll.
    ASSERT_EQ(small.visibleRows, 2);
    WindowMessage wheel;
    wheel.kind = MessageKind::MouseWheel;
    wheel.wheelY = -1;
    browserMessage(b, small, wheel, false);
    EXPECT_EQ(b.scroll, kWheelRows);
    wheel.wheelY = 1;
    // The layout is computed again because it carries the first visible row, which the previous
    // notch has changed.
    browserMessage(b, layoutFolderBrowser(b, 660, 256), wheel, false);
    EXPECT_EQ(b.scroll, 0);
}

TEST_F(FolderTree, ParentGoesUpAndStopsAtTheRoot) {
    FolderBrowser b = openFolderBrowser("Vyber", at("a/uvnitr"));
    browserGoUp(b);
    EXPECT_EQ(b.shown, at("a"));
    EXPECT_EQ(b.selected, -1);
    EXPECT_TRUE(browserButtonEnabled(b, kBrowserParent));
    browserShowFolder(b, "/");
    // The root already ends in a slash, so none is appended as it is for other folders.
    EXPECT_EQ(b.field, "/");
    EXPECT_FALSE(browserButtonEnabled(b, kBrowserParent));
    // Called directly, past the disabled button: going up must itself stop at the root.
    browserGoUp(b);
    EXPECT_EQ(b.shown, "/");
}

TEST_F(FolderTree, OpensInTheLastChosenFolderElseHome) {
    HomeGuard home(at("b").c_str());
    // Starts with nothing remembered, so the first answer can come from HOME alone.
    forgetChosenFolder();
    EXPECT_EQ(folderBrowserStartFolder(), at("b"));
    // Given with a trailing slash, the folder comes back without it.
    rememberChosenFolder(at("a/uvnitr/"));
    EXPECT_EQ(folderBrowserStartFolder(), at("a/uvnitr"));
    fs::remove(at("a/uvnitr"));  // gone: back to $HOME
    EXPECT_EQ(folderBrowserStartFolder(), at("b"));
    // The remembered folder is still the removed one, so with HOME gone too the root is the last
    // resort.
    HomeGuard noHome(nullptr);
    EXPECT_EQ(folderBrowserStartFolder(), "/");
    // A start folder that is gone opens its nearest existing ancestor.
    EXPECT_EQ(openFolderBrowser("Vyber", at("a/uvnitr/hloubeji")).shown, at("a"));
}

TEST_F(FolderTree, ChooseAnswersTheSelectedFolderElseTheShownOne) {
    FolderBrowser b = open();
    EXPECT_EQ(browserAnswer(b), root.path.string());
    browserSelect(b, 2, 5);  // "b"
    EXPECT_EQ(browserAnswer(b), at("b"));
    // Choosing checks the disk at that moment. The answer is built from the listing, so after the
    // removal below it still names "b", and browserChoose has to notice that the folder is gone.
    EXPECT_EQ(browserChoose(b, browserAnswer(b)), BrowserOutcome::Chosen);
    EXPECT_EQ(b.chosen, at("b"));
    // Removed since it was listed: refused, the picker stays.
    fs::remove(at("b"));
    // Cleared so that the last check shows a refusal writes no path here.
    b.chosen.clear();
    EXPECT_EQ(browserChoose(b, browserAnswer(b)), BrowserOutcome::Pending);
    EXPECT_EQ(b.message, "Slozka neexistuje.");
    EXPECT_EQ(b.chosen, "");
}

// --- Layout, mouse and drawing -------------------------------------------------------

bool inside(const ModalRect& outer, const ModalRect& r) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// Rectangles are half-open: one that ends at 10 and one that starts at 10 touch but do not
// overlap.
bool overlap(const ModalRect& a, const ModalRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(FolderBrowserLayoutTest, EveryRectLiesInTheBoxAndHitTestsFindIt) {
    TempFolder root;
    for (int i = 0; i < 40; ++i) fs::create_directory(root.path / ("slozka" + std::to_string(i)));
    FolderBrowser b = openFolderBrowser("Vyber", root.path.string());
    b.scroll = 30;  // beyond what a tall window can scroll: clamped by the layout
    struct Size {
        int w, h;
    };
    // The same browser is laid out at each size, so the clamping must stay in the layout and leave
    // b.scroll at 30: the small window that follows the tall one still expects its list to start
    // there.
    for (Size s : {Size{1360, 820}, Size{3000, 2000}, Size{700, 420}, Size{660, 256}}) {
        FolderBrowserLayout l = layoutFolderBrowser(b, s.w, s.h);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_GE(l.box.left, 8);
        EXPECT_GE(l.box.top, 8);
        EXPECT_LE(l.box.right, s.w - 8);
        EXPECT_TRUE(inside(l.box, l.field));
        EXPECT_TRUE(inside(l.box, l.list));
        for (int i = 0; i < kBrowserButtonCount; ++i) {
            EXPECT_TRUE(inside(l.box, l.buttons[i])) << i;
            EXPECT_FALSE(overlap(l.buttons[i], l.list)) << i;
            for (int j = i + 1; j < kBrowserButtonCount; ++j) EXPECT_FALSE(overlap(l.buttons[i], l.buttons[j])) << i << j;
            const ModalRect& r = l.buttons[i];
            // The centre must hit the button itself. On the excluded edges below, another button
            // or none may answer, just not this one.
            EXPECT_EQ(browserButtonAt(l, (r.left + r.right) / 2, (r.top + r.bottom) / 2), i);
            EXPECT_NE(browserButtonAt(l, r.right, r.top), i) << i;  // the right edge lies outside
            EXPECT_NE(browserButtonAt(l, r.left, r.bottom), i) << i;  // so does the bottom
        }
        EXPECT_FALSE(overlap(l.field, l.buttons[kBrowserParent]));
        EXPECT_EQ(int(l.rows.size()), std::min(l.visibleRows, 40));
        // With 2 visible rows the limit is 38 and the wanted 30 stands; with 15 it would be 25,
        // and the list would start there.
        EXPECT_EQ(l.firstRow, std::min(30, 40 - l.visibleRows));
        // Forty folders must overflow the list at each of these sizes. Fatal, because the track
        // and thumb checks mean little on an empty track.
        ASSERT_TRUE(l.scrollTrack.right > l.scrollTrack.left);
        EXPECT_TRUE(inside(l.list, l.scrollTrack));
        EXPECT_TRUE(inside(l.scrollTrack, l.scrollThumb));
        for (size_t i = 0; i < l.rows.size(); ++i) {
            const BrowserRow& row = l.rows[i];
            EXPECT_TRUE(inside(l.list, row.rect)) << i;
            EXPECT_FALSE(overlap(row.rect, l.scrollTrack)) << i;
            EXPECT_EQ(row.entry, l.firstRow + int(i));
            EXPECT_EQ(browserRowAt(l, row.rect.left + 5, (row.rect.top + row.rect.bottom) / 2), row.entry);
            // The rows adjoin without a gap: the bottom edge of one is the first line of the next,
            // and below the last row there is no entry.
            EXPECT_EQ(browserRowAt(l, row.rect.left + 5, row.rect.bottom), i + 1 < l.rows.size() ? row.entry + 1 : -1);
        }
        EXPECT_LE(l.messageTop + 20, l.buttons[kBrowserChoose].top);
        EXPECT_GE(l.messageTop, l.list.bottom);
    }
}

WindowMessage mouse(MessageKind kind, int x, int y) {
    WindowMessage m;
    m.kind = kind;
    m.x = x, m.y = y;
    return m;
}

ModalRect rowRect(const FolderBrowserLayout& l, int entry) {
    for (const BrowserRow& r : l.rows)
        if (r.entry == entry) return r.rect;
    // An entry that is scrolled out of view gives an all-zero rectangle, so a click aimed at it
    // lands at (0, 0), outside the box.
    return {};
}

TEST_F(FolderTree, ClicksSelectDoubleClicksEnterAndButtonsActOnRelease) {
    FolderBrowser b = open();
    // Lays the browser out again before each message, so that the click meets the current state as
    // it would in a running window. The rectangle passed in serves just to compute the point, its
    // centre.
    auto give = [&](MessageKind kind, ModalRect r) {
        FolderBrowserLayout l = layoutFolderBrowser(b, 1360, 820);
        return browserMessage(b, l, mouse(kind, (r.left + r.right) / 2, (r.top + r.bottom) / 2), false);
    };
    FolderBrowserLayout l = layoutFolderBrowser(b, 1360, 820);
    give(MessageKind::LeftDown, rowRect(l, 1));
    EXPECT_EQ(b.selected, 1);
    EXPECT_EQ(b.field, at("a"));
    // Releasing the button on a row must not enter the folder; a double click does that.
    give(MessageKind::LeftUp, rowRect(l, 1));
    EXPECT_EQ(b.shown, root.path.string());
    give(MessageKind::LeftDoubleClick, rowRect(l, 1));
    EXPECT_EQ(b.shown, at("a"));

    // ".." pressed and released on it goes up; a release elsewhere does not.
    l = layoutFolderBrowser(b, 1360, 820);
    // A press arms the button and the release decides. Let go over another button, neither of the
    // two acts.
    give(MessageKind::LeftDown, l.buttons[kBrowserParent]);
    give(MessageKind::LeftUp, l.buttons[kBrowserNewFolder]);
    EXPECT_EQ(b.shown, at("a"));
    give(MessageKind::LeftDown, l.buttons[kBrowserParent]);
    EXPECT_EQ(b.shown, at("a"));  // not on the press
    give(MessageKind::LeftUp, l.buttons[kBrowserParent]);
    EXPECT_EQ(b.shown, root.path.string());

    // The wheel scrolls; a click in the field puts the cursor where it points.
    l = layoutFolderBrowser(b, 1360, 820);
    WindowMessage wheel = mouse(MessageKind::MouseWheel, 700, 400);
    wheel.wheelY = -1;
    browserMessage(b, l, wheel, false);
    EXPECT_EQ(b.scroll, 0);  // five folders fit: nothing to scroll
    // One pixel inside the left edge lies before the first letter, so the cursor goes to 0; near
    // the right edge it goes to the end of the text.
    browserMessage(b, l, mouse(MessageKind::LeftDown, l.field.left + 1, l.field.top + 5), false);
    EXPECT_EQ(b.cursor, 0u);
    EXPECT_EQ(b.focus, BrowserFocus::Field);
    browserMessage(b, l, mouse(MessageKind::LeftDown, l.field.right - 2, l.field.top + 5), false);
    EXPECT_EQ(b.cursor, b.field.size());

    // "Vybrat" answers the shown folder when nothing is selected; "Zrusit"
    // and Esc cancel.
    EXPECT_EQ(give(MessageKind::LeftDown, l.buttons[kBrowserChoose]), BrowserOutcome::Pending);
    EXPECT_EQ(give(MessageKind::LeftUp, l.buttons[kBrowserChoose]), BrowserOutcome::Chosen);
    EXPECT_EQ(b.chosen, root.path.string());
    give(MessageKind::LeftDown, l.buttons[kBrowserCancel]);
    EXPECT_EQ(give(MessageKind::LeftUp, l.buttons[kBrowserCancel]), BrowserOutcome::Cancelled);
    WindowMessage esc;
    esc.kind = MessageKind::KeyDown;
    esc.key = vk::Escape;
    EXPECT_EQ(browserMessage(b, l, esc, false), BrowserOutcome::Cancelled);
    esc.repeat = true;  // a held Esc's repeats answer nothing
    EXPECT_EQ(browserMessage(b, l, esc, false), BrowserOutcome::Pending);

    // ".." at the root is disabled: a click on it does nothing.
    browserShowFolder(b, "/");
    l = layoutFolderBrowser(b, 1360, 820);
    give(MessageKind::LeftDown, l.buttons[kBrowserParent]);
    give(MessageKind::LeftUp, l.buttons[kBrowserParent]);
    EXPECT_EQ(b.shown, "/");
}

TEST(FolderBrowserFieldView, ALongPathShowsTheCursorsEndInsideTheField) {
    FolderBrowser b;
    // No folder is opened: the field's view depends on its text and cursor, so the listing can
    // stay empty.
    b.shown = "/";
    b.field = "/" + std::string(300, 'm') + "/konec";
    b.cursor = b.field.size();
    const int w = 1000, h = 700;
    FolderBrowserLayout l = layoutFolderBrowser(b, w, h);
    // The layout picks the slice of bytes from fieldFrom up to fieldTo that is visible. With the
    // cursor at the end of an overlong path the slice must reach the end and drop the beginning.
    EXPECT_EQ(l.fieldTo, b.field.size());
    EXPECT_GT(l.fieldFrom, 0u);
    std::vector<uint32_t> pixels(size_t(w) * h, 0);
    drawFolderBrowser({pixels.data(), w, h}, b, l);
    // No ink to the right of the field on its rows; the field's orange edge.
    for (int y = l.field.top + 2; y < l.field.bottom - 2; ++y)
        for (int x = l.field.right; x < l.box.right - 1; ++x) ASSERT_EQ(pixels[size_t(y) * w + x], 0x312924u) << x << "," << y;
    EXPECT_EQ(pixels[size_t(l.field.top) * w + l.field.left + 5], 0xFFAA69u);

    browserKey(b, vk::Home, false, 5);
    // The visible slice belongs to the layout, so moving the cursor shows its effect after a new
    // layout.
    l = layoutFolderBrowser(b, w, h);
    EXPECT_EQ(l.fieldFrom, 0u);
    EXPECT_LT(l.fieldTo, b.field.size());
    // The visible part has to fit the field's width less 20 pixels of padding, both sides
    // together.
    EXPECT_LE(platformTextWidth(std::string_view(b.field).substr(0, l.fieldTo), 16, 600),
              l.field.right - l.field.left - 20);
}

TEST_F(FolderTree, DrawsInTheOverlayLook) {
    FolderBrowser b = open();
    browserSelect(b, 1, 5);
    const int w = 1000, h = 700;
    std::vector<uint32_t> pixels(size_t(w) * h, 0);
    FolderBrowserLayout l = layoutFolderBrowser(b, w, h);
    drawFolderBrowser({pixels.data(), w, h}, b, l);
    auto pixel = [&](int x, int y) { return pixels[size_t(y) * w + x]; };
    // Opposite corners have different edge colours, and the pixel just outside the corner keeps
    // the 0 the buffer was filled with.
    EXPECT_EQ(pixel(l.box.left, l.box.top), 0x786A60u);
    EXPECT_EQ(pixel(l.box.right - 1, l.box.bottom - 1), 0x14100Du);
    EXPECT_EQ(pixel(l.box.left - 1, l.box.top - 1), 0u);
    const ModalRect selected = rowRect(l, 1), other = rowRect(l, 2);
    // Sampled close to the right edge, where the short names "a" and "b" do not reach, so this
    // reads the row's fill and not a letter.
    EXPECT_EQ(pixel(selected.right - 3, selected.top + 2), 0x7A4A22u);  // the list has the keyboard
    EXPECT_NE(pixel(other.right - 3, other.top + 2), 0x7A4A22u);
    EXPECT_EQ(pixel(l.buttons[kBrowserChoose].left + 3, l.buttons[kBrowserChoose].top + 3), 0xD2792Du);

    // Ctrl+A marks the whole field.
    browserKey(b, vk::letter('A'), true, 5);
    drawFolderBrowser({pixels.data(), w, h}, b, l);
    int marked = 0;
    // Counts marked pixels along one line of the field. The number varies with the length of the
    // temporary path and with letters covering the fill, hence a minimum instead of an exact
    // count.
    for (int x = l.field.left; x < l.field.right; ++x) marked += pixel(x, l.field.top + 6) == 0x6A4A2Eu;
    EXPECT_GT(marked, 20);
}

}  // namespace
