/*
 * Path helpers in two layers: functions that only cut, join and compare strings, and functions
 * that ask the file system or change it. The string functions take the text as it stands, without
 * folding case or resolving "..", so paths to be compared should have the same form, such as the
 * one fullPath gives. The file system queries use error_code, which turns an operating system
 * error into an ordinary return value.
 */
#include "core/paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/utf8.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string joinPath(const std::string& folder, const std::string& name) {
    // Without this an empty folder would give "/name", an absolute path.
    if (folder.empty()) return name;
    if (isSeparator(folder.back())) return folder + name;
    return folder + "/" + name;
}

static size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string parentPath(const std::string& path) {
    const size_t at = lastSeparator(path);
    // The separator is dropped too: "a/b" gives "a", while both "a" and "/a" give an empty string.
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string fileNameOf(const std::string& path) {
    const size_t at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The last dot decides: "a.tar.gz" gives ".gz", and ".png" is all extension with an empty stem.
// Pass a bare name, because a dot in a folder would count as well.
std::string extensionOf(const std::string& name) {
    const size_t at = name.rfind('.');
    return at == std::string::npos ? std::string() : name.substr(at);
}

std::string stemOf(const std::string& name) {
    const size_t at = name.rfind('.');
    return at == std::string::npos ? name : name.substr(0, at);
}

// Covers ASCII, Latin-1 and Latin Extended-A; other code points, such as Greek or Cyrillic, come
// back unchanged.
static uint32_t lowerCodePoint(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Latin-1 Supplement capitals, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Latin Extended-A: capitals and small letters alternate in pairs, with a
    // shift of the pairing in 0x139..0x148 and 0x179..0x17E.
    if (c >= 0x100 && c <= 0x137) return (c % 2 == 0) ? c + 1 : c;
    // Capitals are odd here: 0x141 becomes 0x142, while 0x142 is even and stays.
    if (c >= 0x139 && c <= 0x148) return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return (c % 2 == 0) ? c + 1 : c;
    // The small form of this capital lies back in Latin-1, outside the alternating pairs.
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c % 2 == 1) ? c + 1 : c;
    return c;
}

std::string toLowerText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = at;
        const uint32_t c = utf8::decode(text, at);
        if (c == utf8::kInvalid) {
            out.append(text, start, at - start);  // keep bytes that are not UTF-8 as they are
        } else {
            utf8::append(out, lowerCodePoint(c));
        }
    }
    return out;
}

std::string fullPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    // Normalising works on the text alone, so "/a/x/../b/" becomes "/a/b" even if nothing exists
    // there, and links are not followed.
    std::string normal = absolute.lexically_normal().string();
    // "/a/b/" normalises to "/a/b/"; paths compare without the trailing separator.
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string relativePath(const std::string& path, const std::string& base) {
    if (path == base) return std::string();
    // The separator test after the prefix keeps "/a/bc" from counting as inside "/a/b". Base must
    // come without a trailing separator: "/a/b/c" against "/a/b" gives "c", but against "/a/b/" it
    // comes back whole.
    if (!base.empty() && path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
        isSeparator(path[base.size()])) {
        return path.substr(base.size() + 1);
    }
    return path;
}

bool isWithinFolder(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           isSeparator(path[folder.size()]);
}

std::string rebasePath(const std::string& path, const std::string& oldFolder, const std::string& newFolder) {
    if (!isWithinFolder(path, oldFolder)) return path;
    // The tail keeps its leading separator: "/a/old/x" moved from "/a/old" to "/a/new" gives
    // "/a/new/x". For the folder itself the tail is empty and the result is newFolder.
    return newFolder + path.substr(oldFolder.size());
}

std::string resolveInFolder(const std::string& folder, const std::string& relative) {
    // Mirrors relativePath, which gives an empty string for the base folder itself.
    if (relative.empty()) return folder;
    std::string portable = relative;
    for (char& c : portable)
        if (c == '\\') c = '/';
    return joinPath(folder, portable);
}

bool pathExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // symlink_status looks at a link itself, so a link with a missing target still counts as
    // existing. isDirectory follows links instead.
    return fs::exists(fs::symlink_status(fs::path(path), ec));
}

bool isDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

// create_directory makes a single level, so missing parents are created first by recursion: with
// only "a" present, "a/b/c" creates "a/b" and then itself. An empty path has nothing to create and
// succeeds.
bool ensureFolder(const std::string& path) {
    if (path.empty() || isDirectory(path)) return true;
    const std::string parent = parentPath(path);
    if (!parent.empty() && parent != path && !isDirectory(parent)) {
        if (!ensureFolder(parent)) return false;
    }
    std::error_code ec;
    if (fs::create_directory(fs::path(path), ec)) return true;
    // Losing a race to another creator is success, as long as it is a folder now.
    return isDirectory(path);
}

// For a taken "Rock" this tries "Rock_01" to "Rock_99" and then settles on "Rock_New" without
// testing it. Nothing is created, so a name is known to be free only at the moment of the check.
std::string uniqueChildPath(const std::string& folder, const std::string& name) {
    const std::string first = joinPath(folder, name);
    if (!pathExists(first)) return first;
    char suffix[8];
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        const std::string candidate = joinPath(folder, name + suffix);
        if (!pathExists(candidate)) return candidate;
    }
    return joinPath(folder, name + "_New");
}

// Each forbidden character becomes one underscore and outer spaces are trimmed, so " a/b? " gives
// "a_b_". A name of spaces alone gives an empty string, which callers must be ready for. Bytes of
// multi-byte UTF-8 characters never match these ASCII cases.
std::string sanitizeFileName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        switch (c) {
            case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
                c = '_';
                break;
            default:
                break;
        }
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

std::string chooseFolder(const std::string& title) { return platformChooseFolder(title); }
