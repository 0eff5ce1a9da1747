#include "project/files_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "project/project_layout.h"

namespace fs = std::filesystem;

void refreshFiles(EditorState& state) {
    state.fileEntries.clear();
    ensureProjectFolders(state);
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
    for (const ListedName& listed : readFolder(folder)) {
        FileEntry entry;
        entry.name = listed.name;
        entry.path = joinPath(folder, listed.name);
        entry.folder = folder;
        entry.kind = listed.isFolder ? kFileFolder : fileKindOf(listed.name);
        const std::string path = entry.path;
        state.fileEntries.push_back(std::move(entry));
        if (listed.descend) listFolderInto(state, path);
    }
}

void goToParentFolder(EditorState& state) {
    if (state.filesFolder == state.filesRoot) {
        setStatus(state, "Jsi v hlavni slozce Files.");
        return;
    }
    std::string parent = parentPath(state.filesFolder);
    state.filesFolder = parent.empty() ? state.filesRoot : parent;
    if (!isWithinFolder(state.filesFolder, state.filesRoot)) state.filesFolder = state.filesRoot;
    state.selectedFileEntry = -1;
    setStatus(state, "Files: zpet do nadrazene slozky.");
}
