#include "project/files_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "core/project_io.h"
#include "platform/platform.h"
#include "project/project_layout.h"

namespace fs = std::filesystem;

void refreshFiles(EditorState& state) {
    state.fileEntries.clear();
    ensureProjectFolders(state);
    // A Files folder that is a link out of the project lists nothing: every
    // file operation acts on the entries listed, and none may act elsewhere.
    if (!liesWithin(state.filesRoot, state.projectFolder)) return;
    listFolderInto(state, state.filesRoot);
}

namespace {

struct ListedName {
    std::string name;
    bool isFolder = false;   // a folder, or a link that names one
    bool descend = false;    // a real folder, not a link to one
};

std::vector<ListedName> readFolder(const std::string& folder) {
    std::vector<ListedName> names;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) return names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        ListedName listed;
        listed.name = it->path().filename().string();
        if (listed.name == "." || listed.name == "..") continue;
        // A safe write's temporary file is nobody's file: never shown, copied or built.
        if (platformIsSafeWriteTemp(listed.name)) continue;
        std::error_code statusError;
        const bool isLink = it->is_symlink(statusError);
        listed.isFolder = it->is_directory(statusError);  // follows links
        listed.descend = listed.isFolder && !isLink;
        names.push_back(std::move(listed));
    }
    // std::string compares by char; the byte order must not depend on the
    // signedness of char, so compare as unsigned bytes.
    std::sort(names.begin(), names.end(), [](const ListedName& a, const ListedName& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
    });
    return names;
}

}  // namespace

void listFolderInto(EditorState& state, const std::string& folder) {
    // Depth first without recursion: each level keeps the names still to
    // list, so a deeply nested tree costs no stack, and below
    // kMaxFolderWalkDepth levels folders are listed but not entered.
    struct Level {
        std::string folder;
        std::vector<ListedName> names;
        size_t next = 0;
    };
    std::vector<Level> levels;
    levels.push_back({folder, readFolder(folder), 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.names.size()) {
            levels.pop_back();
            continue;
        }
        const ListedName& listed = level.names[level.next++];
        FileEntry entry;
        entry.name = listed.name;
        entry.path = joinPath(level.folder, listed.name);
        entry.folder = level.folder;
        entry.kind = listed.isFolder ? kFileFolder : fileKindOf(listed.name);
        const std::string path = entry.path;
        state.fileEntries.push_back(std::move(entry));
        if (listed.descend && int(levels.size()) < kMaxFolderWalkDepth) {
            std::vector<ListedName> inner = readFolder(path);
            levels.push_back({path, std::move(inner), 0});  // `level` is not used past this point
        }
    }
}

void goToParentFolder(EditorState& state) {
    if (state.filesFolder == state.filesRoot) {
        setStatus(state, "Jsi v hlavni slozce Files.");
        return;
    }
    std::string parent = parentPath(state.filesFolder);
    // A relative root such as "Files" has no parent text, and an empty folder would match no
    // entry.
    state.filesFolder = parent.empty() ? state.filesRoot : parent;
    if (!isWithinFolder(state.filesFolder, state.filesRoot)) state.filesFolder = state.filesRoot;
    state.selectedFileEntry = -1;
    setStatus(state, "Files: zpet do nadrazene slozky.");
}
