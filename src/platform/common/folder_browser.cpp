// The folder browser's model: reading a folder's sub-folders within bounds,
// moving between folders, the list's selection and the path field's editing.
// Layout, mouse and drawing are in folder_browser_view.cpp.
#include "platform/common/folder_browser.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Holds one string for the whole process, empty until a folder is remembered. Callers get a
// reference and assign or clear through it.
std::string& lastChosenFolder() {
    static std::string folder;
    return folder;
}

// Absolute and lexically normal, without a trailing '/' (but "/" itself).
std::string normalFolder(const std::string& path) {
    if (path.empty()) return std::string();
    std::error_code ec;
    // The error-code overload turns a failure into an empty result instead of an exception.
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return std::string();
    // Works on the text alone: "/a/./b/../c/" becomes "/a/c/", and the loop below drops the last
    // slash. Links are not resolved, so ".." after a link's name just removes that name.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The root already ends in a slash, so it is joined without another one. The result then stays
// equal to what normalFolder gives for the same folder.
std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Expects a path from normalFolder: "/a/b" gives "/a", while "/a" and "/" both give "/". Repeated
// calls therefore always end at the root.
std::string parentFolder(const std::string& folder) {
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return folder.substr(0, slash);
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps over one whole code point. For the bytes C3 A9 at offset 0 it passes the continuation byte
// A9 and returns 2.
size_t nextStart(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && isContinuation(s[i])) ++i;
    return i;
}

size_t previousStart(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && isContinuation(s[i])) --i;
    return i;
}

// Does not check its input; browserChar filters out surrogates and values above 0x10FFFF first.
// Example: 0x10D takes the two-byte branch and gives C4 8D.
std::string encodeUtf8(uint32_t cp) {
    std::string s;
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
    return s;
}

void refuse(FolderBrowser& b, const char* text) {
    b.message = text;
    b.messageIsError = true;
}

void note(FolderBrowser& b, const char* text) {
    b.message = text;
    b.messageIsError = false;
}

// The flag must be cleared with the text, or the next edit would wipe the new path as if Ctrl+A
// had selected it.
void setField(FolderBrowser& b, std::string text) {
    b.field = std::move(text);
    b.cursor = b.field.size();
    b.fieldAllSelected = false;
}

// The largest first row that still fills the view: 12 names in 5 rows give 7, and 3 names in 5
// rows give 0.
int lastScroll(const FolderBrowser& b, int visibleRows) {
    return std::max(0, int(b.listing.names.size()) - std::max(visibleRows, 1));
}

// Every change of the field's text: the list's selection no longer stands
// for what the user means, and an old refusal no longer applies.
void fieldEdited(FolderBrowser& b) {
    b.selected = -1;
    b.focus = BrowserFocus::Field;
    b.message.clear();
}

// Removes the whole field when Ctrl+A selected it; true when it did.
bool replaceSelection(FolderBrowser& b) {
    // Backspace and Delete use the result to skip erasing a further character; browserChar ignores
    // it and inserts at the cursor, which is now 0.
    if (!b.fieldAllSelected) return false;
    b.field.clear();
    b.cursor = 0;
    b.fieldAllSelected = false;
    return true;
}

// Both sides of the comparison with b.shown come from normalFolder, so the trailing slash that
// browserShowFolder puts in the field does not matter. Enter right after moving to a folder thus
// chooses it.
BrowserOutcome enterInField(FolderBrowser& b) {
    const std::string path = browserFieldPath(b);
    if (path.empty()) {
        refuse(b, "Napis do pole cestu ke slozce.");
    } else if (path == b.shown) {
        return browserChoose(b, b.shown);
    } else if (isFolder(path)) {
        browserShowFolder(b, path);
    } else {
        refuse(b, "Slozka neexistuje.");
    }
    return BrowserOutcome::Pending;
}

}  // namespace

// --- Listing ------------------------------------------------------------------

FolderListing listSubfolders(const std::string& folder, FolderListLimits limits) {
    FolderListing out;
    // O_DIRECTORY refuses anything else before it could be waited on (a FIFO
    // in the folder's place); O_NONBLOCK keeps the open itself from waiting.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.readable = false;
        return out;
    }
    // On success the stream owns fd and closedir closes it, so only the failure branch closes it
    // by hand. Until then fd stays usable for fstatat below.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        out.readable = false;
        return out;
    }
    // Counts every entry, including files, hidden names, "." and "..". With a limit of 3, a folder
    // of exactly 3 entries is not cut; a fourth entry sets the flag.
    size_t looked = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (looked >= limits.entries) {
            out.cut = true;  // a further entry is there and will not be looked at
            break;
        }
        ++looked;
        const char* name = entry->d_name;
        if (name[0] == '.') continue;  // hidden, and "." and ".."
        bool folderEntry = entry->d_type == DT_DIR;
        // A link is listed when it leads to a folder; a file system that does
        // not type its entries is asked once per entry. Automount points are
        // not triggered by the question.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            // Links are followed here, so a dangling link fails the call and is left out.
            folderEntry = ::fstatat(fd, name, &st, AT_NO_AUTOMOUNT) == 0 && S_ISDIR(st.st_mode);
        }
        if (!folderEntry) continue;
        // Tested only once another folder turns up, so files after the last kept folder do not
        // mark the listing as cut. A cut listing holds the first folders in directory order, not
        // the first by name.
        if (out.names.size() >= limits.folders) {
            out.cut = true;  // one folder more than is kept
            break;
        }
        out.names.emplace_back(name);
    }
    ::closedir(dir);
    // std::string compares as unsigned bytes: the same order on every run
    // and in every locale.
    std::sort(out.names.begin(), out.names.end());
    return out;
}

// --- Start folder -----------------------------------------------------------------

std::string folderBrowserStartFolder() {
    // Checked again on each call because the folder may have been removed since it was remembered.
    if (isFolder(lastChosenFolder())) return lastChosenFolder();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/' && isFolder(home)) return normalFolder(home);
    return "/";
}

void rememberChosenFolder(const std::string& folder) {
    std::string f = normalFolder(folder);
    // A path that cannot be normalised leaves the earlier choice in place.
    if (!f.empty()) lastChosenFolder() = f;
}

void forgetChosenFolder() { lastChosenFolder().clear(); }

// --- Moving between folders -----------------------------------------------------

FolderBrowser openFolderBrowser(const std::string& title, const std::string& startFolder) {
    FolderBrowser b;
    b.title = title;
    // Made absolute first so that the climb below ends at "/". If only "/a" exists, a start of
    // "/a/b/c" opens "/a".
    std::string folder = normalFolder(startFolder);
    if (folder.empty()) folder = "/";
    while (folder != "/" && !isFolder(folder)) folder = parentFolder(folder);
    browserShowFolder(b, folder);
    return b;
}

bool browserShowFolder(FolderBrowser& b, const std::string& folder) {
    // A copy of its own, checked before the model is touched; callers may pass b.shown itself, as
    // browserMakeFolder does.
    const std::string f = normalFolder(folder);
    if (!isFolder(f)) {
        refuse(b, "Slozka neexistuje.");
        return false;
    }
    b.shown = f;
    // A folder that exists but cannot be opened is still shown, with an empty listing whose
    // readable flag is false, and the call returns true.
    b.listing = listSubfolders(f);
    b.selected = -1;
    b.scroll = 0;
    b.message.clear();
    // The trailing slash lets a name be typed straight on: "/a/" plus "new" is a child of the
    // shown folder, as browserMakeFolder requires.
    setField(b, f == "/" ? f : f + "/");
    return true;
}

void browserGoUp(FolderBrowser& b) {
    if (b.shown != "/") browserShowFolder(b, parentFolder(b.shown));
}

void browserSelect(FolderBrowser& b, int index, int visibleRows) {
    const int n = int(b.listing.names.size());
    b.focus = BrowserFocus::List;
    if (index < 0 || n == 0) {
        b.selected = -1;
        return;
    }
    // Down passes the selected row plus one without a check; this clamp keeps it on the last row.
    index = std::min(index, n - 1);
    b.selected = index;
    visibleRows = std::max(visibleRows, 1);
    // Scrolls only as far as needed. With 5 rows and scroll 0, selecting row 7 gives scroll 3, so
    // rows 3 to 7 are in view.
    if (index < b.scroll) b.scroll = index;
    if (index >= b.scroll + visibleRows) b.scroll = index - visibleRows + 1;
    b.scroll = std::clamp(b.scroll, 0, lastScroll(b, visibleRows));
    b.message.clear();
    // Uses setField, not fieldEdited, which would drop the selection just made.
    setField(b, childPath(b.shown, b.listing.names[size_t(index)]));
}

bool browserEnterSelected(FolderBrowser& b) {
    if (b.selected < 0 || size_t(b.selected) >= b.listing.names.size()) return false;
    return browserShowFolder(b, childPath(b.shown, b.listing.names[size_t(b.selected)]));
}

bool browserMakeFolder(FolderBrowser& b, int visibleRows) {
    const std::string path = browserFieldPath(b);
    // Only a direct child is accepted: with "/a" shown, "x/y" has the parent "/a/x" and is
    // refused. The test against b.shown matters at the root, since "/" is its own parent.
    if (path.empty() || path == b.shown || parentFolder(path) != b.shown) {
        refuse(b, "Napis do pole nazev nove slozky.");
        return false;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // listSubfolders leaves out names with a leading dot, so such a folder could not be listed and
    // selected afterwards.
    if (name[0] == '.') {
        refuse(b, "Nazev nesmi zacinat teckou.");
        return false;
    }
    // Something of that name already there: a folder (or a link to one) is
    // the user's to choose, anything else stands in the way.
    struct stat st;
    // lstat looks at the link itself, so even a dangling link counts as a taken name.
    if (::lstat(path.c_str(), &st) == 0) {
        refuse(b, isFolder(path) ? "Slozka uz existuje." : "Slozku nelze vytvorit.");
        return false;
    }
    if (::mkdir(path.c_str(), 0777) != 0) {
        // EEXIST is still possible here, as something may appear under the name after the check
        // above.
        refuse(b, errno == EEXIST ? "Slozka uz existuje." : "Slozku nelze vytvorit.");
        return false;
    }
    // Reading the folder again gives a sorted listing, which lower_bound relies on. The new name
    // may be absent when the listing was cut; then no row is selected, but the call still
    // succeeds.
    browserShowFolder(b, b.shown);
    const auto& names = b.listing.names;
    const auto at = std::lower_bound(names.begin(), names.end(), name);
    if (at != names.end() && *at == name) browserSelect(b, int(at - names.begin()), visibleRows);
    // Must come last, because browserShowFolder and browserSelect both clear the message.
    note(b, "Slozka vytvorena.");
    return true;
}

BrowserOutcome browserChoose(FolderBrowser& b, const std::string& folder) {
    // The folder may have gone since it was listed.
    if (!isFolder(folder)) {
        refuse(b, "Slozka neexistuje.");
        return BrowserOutcome::Pending;
    }
    b.chosen = folder;
    return BrowserOutcome::Chosen;
}

std::string browserAnswer(const FolderBrowser& b) {
    if (b.selected >= 0 && size_t(b.selected) < b.listing.names.size())
        return childPath(b.shown, b.listing.names[size_t(b.selected)]);
    return b.shown;
}

std::string browserFieldPath(const FolderBrowser& b) {
    std::string text = b.field;
    if (text.empty()) return std::string();
    // With HOME set to "/h", "~/x" becomes "/h/x". A text like "~x", or any "~" when HOME is not
    // absolute, is treated as an ordinary relative name.
    if (text == "~" || text.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/') text = std::string(home) + text.substr(1);
    }
    // Joined before normalFolder, which would otherwise resolve a relative path against the
    // process's working directory.
    if (text[0] != '/') text = childPath(b.shown, text);
    return normalFolder(text);
}

void browserScroll(FolderBrowser& b, int rows, int visibleRows) {
    // The selection stays as it is and may leave the view; the next browserSelect scrolls to it.
    b.scroll = std::clamp(b.scroll + rows, 0, lastScroll(b, visibleRows));
}

// --- Keys and typing --------------------------------------------------------------

BrowserOutcome browserKey(FolderBrowser& b, int key, bool ctrl, int visibleRows) {
    const int n = int(b.listing.names.size());
    switch (key) {
        case vk::Escape: return BrowserOutcome::Cancelled;
        case vk::Return:
            if (b.focus == BrowserFocus::List && b.selected >= 0) {
                browserEnterSelected(b);
                return BrowserOutcome::Pending;
            }
            return enterInField(b);
        case vk::Up:
            // With no selection, Up starts at the last row and Down at the first.
            if (n > 0) browserSelect(b, b.selected < 0 ? n - 1 : std::max(b.selected - 1, 0), visibleRows);
            return BrowserOutcome::Pending;
        case vk::Down:
            if (n > 0) browserSelect(b, b.selected < 0 ? 0 : b.selected + 1, visibleRows);
            return BrowserOutcome::Pending;
        default: break;
    }
    // The rest edits the field and gives it the keyboard.
    if (key == vk::letter('A')) {
        if (!ctrl) return BrowserOutcome::Pending;
        b.focus = BrowserFocus::Field;
        b.fieldAllSelected = !b.field.empty();
        b.cursor = b.field.size();
        return BrowserOutcome::Pending;
    }
    // Left and Right collapse a whole-field selection to its start or end instead of moving by one
    // character.
    const bool all = b.fieldAllSelected;
    switch (key) {
        case vk::Left: b.cursor = all ? 0 : previousStart(b.field, b.cursor); break;
        case vk::Right: b.cursor = all ? b.field.size() : nextStart(b.field, b.cursor); break;
        case vk::Home: b.cursor = 0; break;
        case vk::End: b.cursor = b.field.size(); break;
        case vk::Back:
            if (!replaceSelection(b) && b.cursor > 0) {
                const size_t from = previousStart(b.field, b.cursor);
                b.field.erase(from, b.cursor - from);
                b.cursor = from;
            }
            // Runs even when nothing was erased, so Backspace at the start of the field still
            // drops the list's selection.
            fieldEdited(b);
            return BrowserOutcome::Pending;
        case vk::Delete:
            if (!replaceSelection(b) && b.cursor < b.field.size())
                b.field.erase(b.cursor, nextStart(b.field, b.cursor) - b.cursor);
            fieldEdited(b);
            return BrowserOutcome::Pending;
        // Returns before the lines below, so an unhandled key keeps both the Ctrl+A selection and
        // the focus.
        default: return BrowserOutcome::Pending;
    }
    b.fieldAllSelected = false;
    b.focus = BrowserFocus::Field;
    return BrowserOutcome::Pending;
}

void browserChar(FolderBrowser& b, uint32_t cp) {
    if (cp < 32 || cp == 127 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    const std::string bytes = encodeUtf8(cp);
    const bool replacing = b.fieldAllSelected;
    // The limit counts bytes and refuses a character whole: 4095 bytes plus a two-byte character
    // is too long. A replacement skips the test because only the new character, at most 4 bytes,
    // remains.
    if (!replacing && b.field.size() + bytes.size() > kFolderFieldLimit) return;
    replaceSelection(b);
    b.field.insert(b.cursor, bytes);
    b.cursor += bytes.size();
    fieldEdited(b);
}
