/*
 * Keeps the recent-projects list and its file, and carries out the Hub menu's remove and delete.
 * Additions go through rememberProject, which enforces order, uniqueness and the limit; loading is
 * a series of calls to it. It changes memory only, so a caller that wants the result kept must
 * call saveRecentProjects afterwards. A removed or trashed project is erased from the list, the
 * list is saved, and the menu is closed. Both ways to the trash share trashFolder and with it the
 * check for the running program.
 */
#include "project/recent_projects.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "platform/platform.h"
#include "project/project_layout.h"

namespace fs = std::filesystem;

namespace {

// The list file is read in pieces of at most this many code points; every
// piece counts as a path of its own (and names no project, so it drops out).
constexpr size_t kRecentLinePiece = 519;

constexpr const char* kRefusalMessage = "Tuto slozku nejde smazat, protoze z ni bezi VizoRurovo.";

// Yields at least one piece, an empty one for an empty line. The length counts code points while
// the erase counts bytes, which is why it uses piece.size(). A line of 1100 code points gives
// pieces of 519, 519 and 62.
std::vector<std::string> piecesOf(const std::string& line, size_t pieceLength) {
    std::vector<std::string> pieces;
    std::string rest = line;
    do {
        std::string piece = utf8::firstCodePoints(rest, pieceLength);
        rest.erase(0, piece.size());
        pieces.push_back(std::move(piece));
    } while (!rest.empty());
    return pieces;
}

bool containsExecutable(const std::string& folder) {
    const std::string exeDir = platformExecutableDir();
    if (exeDir.empty()) return false;
    if (isWithinFolder(fullPath(exeDir), folder)) return true;
    // The same folder reached through a symbolic link is still the running
    // program's folder.
    std::error_code exeError, folderError;
    const fs::path exeReal = fs::weakly_canonical(fs::path(exeDir), exeError);
    const fs::path folderReal = fs::weakly_canonical(fs::path(folder), folderError);
    return !exeError && !folderError && isWithinFolder(exeReal.string(), folderReal.string());
}

enum class TrashResult { Moved, Refused, Failed };

// Refused is separate from Failed because the status line is already set in that case, and a
// general failure message would overwrite it.
TrashResult trashFolder(EditorState& state, const std::string& folder) {
    const std::string full = fullPath(folder);
    if (full.empty() || !isDirectory(full)) return TrashResult::Failed;
    if (containsExecutable(full)) {
        setStatus(state, kRefusalMessage);
        return TrashResult::Refused;
    }
    return platformMoveToTrash(full) ? TrashResult::Moved : TrashResult::Failed;
}

// Rejects the -1 that hubMenuTarget holds when no row is chosen.
bool validIndex(const EditorState& state, int index) {
    return index >= 0 && index < int(state.recentProjects.size());
}

void closeHubMenu(EditorState& state) {
    state.hubMenuOpen = false;
    state.hubMenuTarget = -1;
}

}  // namespace

std::string appDataFolder() {
    const std::string stateDir = platformStateDir();
    if (!stateDir.empty()) return stateDir;
    const std::string exeDir = platformExecutableDir();
    return joinPath(exeDir.empty() ? std::string(".") : exeDir, "VizoRurovoData");
}

std::string recentProjectsFilePath() {
    const std::string folder = appDataFolder();
    ensureFolder(folder);
    return joinPath(folder, "recent-projects.txt");
}

void rememberProject(EditorState& state, const std::string& folder) {
    const std::string full = fullPath(folder);
    if (full.empty() || !isProjectFolder(full)) return;
    // Erasing first turns a repeated project into a move to the front: A, B, C with C remembered
    // again becomes C, A, B.
    std::erase_if(state.recentProjects, [&](const RecentProject& entry) { return fullPath(entry.folder) == full; });
    RecentProject entry;
    entry.name = fileNameOf(full);
    if (entry.name.empty()) entry.name = kDefaultProjectName;
    entry.folder = full;
    state.recentProjects.insert(state.recentProjects.begin(), std::move(entry));
    // The new entry stands in front, so the cut takes the oldest.
    if (state.recentProjects.size() > size_t(kRecentProjectLimit)) state.recentProjects.resize(kRecentProjectLimit);
}

// For the lines A, B, A the list grows from the end of the file as A, then B A, then A B.
void loadRecentProjects(EditorState& state) {
    state.recentProjects.clear();
    std::vector<std::string> lines;
    std::vector<std::string> paths;
    const bool read = readWithoutThrowing([&] {
        if (!readTextFileLines(recentProjectsFilePath(), lines)) return false;
        for (const std::string& line : lines)
            for (std::string& piece : piecesOf(line, kRecentLinePiece)) paths.push_back(std::move(piece));
        return true;
    });
    // A read that broke off midway may already have collected paths; part of a list is not used.
    if (!read) paths.clear();
    // From the last line to the first: each remembered folder moves to the
    // front, so the file's first line ends up first and wins over duplicates.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) rememberProject(state, *it);
    // Also reached when the file was read but none of its folders is a project any more.
    if (state.recentProjects.empty()) {
        const std::string fallback = fullPath("Project");
        if (isProjectFolder(fallback)) rememberProject(state, fallback);
    }
    saveRecentProjects(state);
}

void saveRecentProjects(const EditorState& state) {
    std::vector<std::string> lines;
    for (const RecentProject& entry : state.recentProjects) {
        // The file holds one path per line: a path with a line break in it
        // cannot be stored, and writing it would break the entries after it.
        if (entry.folder.find_first_of("\r\n") != std::string::npos) continue;
        if (isProjectFolder(entry.folder)) lines.push_back(entry.folder);
    }
    writeTextFile(recentProjectsFilePath(), lines);
}

void removeRecentProject(EditorState& state, int index) {
    if (!validIndex(state, index)) return;
    // Copied before the erase destroys the entry, since the message below still needs it.
    const std::string name = state.recentProjects[size_t(index)].name;
    state.recentProjects.erase(state.recentProjects.begin() + index);
    // After the erase the old target would name another project: with entry 1 of A, B, C gone,
    // index 1 means C.
    closeHubMenu(state);
    saveRecentProjects(state);
    setStatus(state, "Projekt odebran ze seznamu: " + name);
}

void deleteProjectFromDisk(EditorState& state, int index) {
    if (!validIndex(state, index)) return;
    const std::string& folder = state.recentProjects[size_t(index)].folder;
    const BoxAnswer answer =
        platformMessageBox("Smazat projekt z disku?\n\n" + folder + "\n\nSlozka bude presunuta do kose.",
                           "VizoRurovo - smazat projekt", BoxButtons::YesNo, BoxAnswer::No);
    // A No goes through here as well, because the call also closes the menu and reports the
    // cancelled deletion.
    deleteProjectAnswered(state, index, answer == BoxAnswer::Yes);
}

void deleteProjectAnswered(EditorState& state, int index, bool confirmed) {
    if (!validIndex(state, index)) return;
    if (!confirmed) {
        closeHubMenu(state);
        setStatus(state, "Smazani projektu zruseno.");
        return;
    }
    // A copy, because the name is still needed once the entry is erased.
    const RecentProject entry = state.recentProjects[size_t(index)];
    switch (trashFolder(state, entry.folder)) {
    case TrashResult::Moved:
        state.recentProjects.erase(state.recentProjects.begin() + index);
        saveRecentProjects(state);
        setStatus(state, "Projekt presunut do kose: " + entry.name);
        break;
    case TrashResult::Refused:  // the refusal's own message stays
        break;
    case TrashResult::Failed:
        setStatus(state, "Projekt se nepodarilo smazat: " + entry.name);
        break;
    }
    // All three outcomes close the menu, even those that leave the entry in the list.
    closeHubMenu(state);
}

// Refused and Failed both return false, but only Refused has set a status message; a plain failure
// is silent here.
bool moveFolderToRecycleBin(EditorState& state, const std::string& folder) {
    return trashFolder(state, folder) == TrashResult::Moved;
}
