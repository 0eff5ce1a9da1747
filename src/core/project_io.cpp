#include "core/project_io.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/text_file.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

std::string realLocation(const std::string& path) { return platformRealPath(path); }

bool resolveWithin(const std::string& root, const std::string& path, std::string& real) {
    if (root.empty() || path.empty()) return false;
    const std::string realRoot = realLocation(root);
    const std::string realPath = realLocation(path);
    if (realRoot.empty() || realPath.empty()) return false;
    // The file system's root ends in its separator; everything lies in it.
    if (realRoot != "/" && !isWithinFolder(realPath, realRoot)) return false;
    real = realPath;
    return true;
}

bool liesWithin(const std::string& path, const std::string& root) {
    std::string real;
    return resolveWithin(root, path, real);
}

bool writeFileWithin(const std::string& root, const std::string& path, std::string_view bytes) {
    std::string real;
    if (!resolveWithin(root, path, real)) return false;
    return platformWriteFileSafely(real, bytes);
}

bool writeTextFileWithin(const std::string& root, const std::string& path, const std::vector<std::string>& lines) {
    return writeFileWithin(root, path, textFileBytes(lines));
}

bool ensureFolderWithin(const std::string& root, const std::string& path) {
    std::string real;
    if (!resolveWithin(root, path, real)) return false;
    // Every part of real that is missing is created as a plain folder; the
    // parts that exist hold no links any more.
    return ensureFolder(real) && liesWithin(real, root);
}

bool copyFileWithin(const std::string& sourceRoot, const std::string& source, const std::string& targetRoot,
                    const std::string& target) {
    std::string realSource, realTarget;
    if (!resolveWithin(sourceRoot, source, realSource) || !resolveWithin(targetRoot, target, realTarget)) return false;
    if (pathExists(realTarget)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(realSource), ec)) return false;
    return fs::copy_file(fs::path(realSource), fs::path(realTarget), fs::copy_options::none, ec) && !ec;
}

namespace {

// The real folder holding path joined with its own name, when that folder
// lies within root and the name is a plain one ("." and ".." would name the
// folder or its parent instead of an entry of it).
bool entryWithin(const std::string& root, const std::string& path, std::string& real) {
    const std::string name = fileNameOf(path);
    if (name.empty() || name == "." || name == "..") return false;
    std::string folder;
    if (!resolveWithin(root, parentPath(path).empty() ? "." : parentPath(path), folder)) return false;
    real = joinPath(folder, name);
    return true;
}

}  // namespace

bool renameWithin(const std::string& root, const std::string& from, const std::string& to) {
    std::string realFrom, realTo;
    if (!entryWithin(root, from, realFrom) || !entryWithin(root, to, realTo)) return false;
    return platformRenameNoReplace(realFrom, realTo);
}

bool trashWithin(const std::string& root, const std::string& path) {
    std::string real;
    if (!entryWithin(root, path, real) || !pathExists(real)) return false;
    return platformMoveToTrash(real);
}
