/*
 * Carries out the file panel's commands on two things that have to agree: the files on disk and
 * the list in state.fileEntries. New items get a path that neither of them uses, then an entry in
 * the open folder. A rename changes the disk first and then each place that stores the old path.
 * Selection is an index into the list, so commands that add or remove entries also look after it.
 * Results are reported through the status line.
 */
#include "project/file_operations.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text_file.h"
#include "platform/platform.h"
#include "project/project_layout.h"
#include "project/unsaved_changes.h"
#include "scene/object_commands.h"
#include "scene/play_snapshot.h"
#include "scene/prefab_file.h"
#include "scene/scene_file.h"

namespace {

// How far create goes looking for a free number before it gives up.
constexpr int kNumberAttempts = 1000;

const char* const kScriptTemplate = "// VizoRurovo script\n\nvoid Update() {\n}\n";

bool validEntry(const EditorState& state, int index) {
    return index >= 0 && index < int(state.fileEntries.size());
}

// A name is taken when the disk has anything of that name or the model
// already lists that path (an entry whose file vanished still holds it).
bool pathTaken(const EditorState& state, const std::string& path) {
    if (pathExists(path)) return true;
    // Compared as plain strings, so paths have to be built in the same way as the stored ones, by
    // joining folder and name.
    return std::any_of(state.fileEntries.begin(), state.fileEntries.end(),
                       [&](const FileEntry& e) { return e.path == path; });
}

// The path of the first free generated name, starting at the number of
// entries in the whole model; empty when every attempt is taken.
std::string freeNumberedPath(const EditorState& state, const char* prefix, const char* suffix) {
    // The count covers entries of every kind in every folder. With 7 entries the first script
    // tried is Script_07.cpp, then Script_08.cpp, and the last is Script_1006.cpp.
    const int first = int(state.fileEntries.size());
    for (int n = first; n < first + kNumberAttempts; ++n) {
        const std::string path = joinPath(state.filesFolder, numberedName(prefix, n, suffix));
        if (!pathTaken(state, path)) return path;
    }
    return {};
}

// Files the entry under the open folder, so the path must lie directly in it. Indices of older
// entries stay valid, but references into the list may not, because push_back can move it.
int appendEntry(EditorState& state, const std::string& path, int kind) {
    state.fileEntries.push_back(FileEntry{fileNameOf(path), path, state.filesFolder, kind});
    return int(state.fileEntries.size()) - 1;
}

// Creates one generated file: the path is found, the bytes are written only
// where nothing exists, the entry is appended. False when no free name was left.
bool createGeneratedFile(EditorState& state, const char* prefix, const char* suffix, int kind,
                         const std::string& bytes, int& index) {
    const std::string path = freeNumberedPath(state, prefix, suffix);
    if (path.empty()) {
        setStatus(state, "Vsechna volna jmena jsou obsazena, nic nebylo vytvoreno.");
        return false;
    }
    index = appendEntry(state, path, kind);
    writeFileWithin(state.projectFolder, path, bytes);
    return true;
}

// Moves the references that the scene and its assets hold to a renamed file or folder. One left
// out would go on naming a path that is gone from the disk.
void rebaseStoredPaths(EditorState& state, const std::string& oldPath, const std::string& newPath) {
    state.currentScenePath = rebasePath(state.currentScenePath, oldPath, newPath);
    for (std::string& source : state.meshSources) source = rebasePath(source, oldPath, newPath);
    // Texture sources are matched in their fullPath form, the other references in the form in
    // which the entries store them.
    const std::string oldFull = fullPath(oldPath), newFull = fullPath(newPath);
    for (Texture& texture : state.textures) texture.sourcePath = rebasePath(texture.sourcePath, oldFull, newFull);
    for (SceneObject& object : state.objects) object.texturePath = rebasePath(object.texturePath, oldPath, newPath);
}

// A folder with nothing in it (one that cannot be read counts as not empty).
bool listsNothing(const std::string& folder) {
    // The error_code overload reports a failure instead of throwing. The result then is false,
    // which keeps deleteFileEntry from removing a folder it could not look into.
    std::error_code ec;
    const bool empty = std::filesystem::is_empty(std::filesystem::path(folder), ec);
    return !ec && empty;
}

// Joined to a folder, "." would mean that folder itself and ".." its parent, so a rename or an
// import could hit a whole folder.
bool plainName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

}  // namespace

std::string numberedName(const char* prefix, int number, const char* suffix) {
    char digits[16];
    // At least two digits, more when needed: 7 gives "07" and 123 gives "123". The buffer has room
    // for any 32-bit int with its sign.
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string(prefix) + digits + suffix;
}

void createFolderEntry(EditorState& state) {
    const std::string path = freeNumberedPath(state, "NewFolder_", "");
    if (path.empty()) {
        setStatus(state, "Vsechna volna jmena jsou obsazena, nic nebylo vytvoreno.");
        return;
    }
    appendEntry(state, path, kFileFolder);
    ensureFolderWithin(state.projectFolder, path);
    setStatus(state, "Vytvorena nova slozka v projektu.");
}

void createScriptFile(EditorState& state) {
    int index = -1;
    // The index is not used here: unlike a new scene or Blueprint, a new script leaves the
    // selection as it was.
    if (!createGeneratedFile(state, "Script_", ".cpp", kFileScript, kScriptTemplate, index)) return;
    setStatus(state, "Vytvoren novy script v projektu.");
}

void createSceneFile(EditorState& state) {
    int index = -1;
    if (!createGeneratedFile(state, "Scene_", ".scene", kFileScene, textFileBytes({"VIZORUROVO_SCENE\t1"}), index))
        return;
    state.selectedFileEntry = index;
    setStatus(state, "Vytvorena nova scene v projektu.");
}

void createBlueprintFile(EditorState& state) {
    const std::string bytes = textFileBytes(
        {"VIZORUROVO_BLUEPRINT\t1", "NODE\t1\tEvent BeginPlay\t130\t130", "NODE\t2\tPrint String\t420\t130"});
    int index = -1;
    if (!createGeneratedFile(state, "Blueprint_", ".blueprint", kFileBlueprint, bytes, index)) return;
    state.selectedFileEntry = index;
    setStatus(state, "Vytvoren novy Blueprint v projektu. Dvojklikem ho otevres.");
}

void createPrefabFromSelection(EditorState& state) {
    const SceneObject* selected = selectedObjectPtr(state);
    if (!selected) {
        setStatus(state, "Prefab: nejdriv vyber objekt ve scene nebo Hierarchy.");
        return;
    }
    const int n = int(state.fileEntries.size());
    std::string base = sanitizeFileName(selected->name);
    // A name may have nothing left after sanitizing; the prefab is then called by number alone,
    // such as Prefab_05 with 5 entries.
    if (base.empty()) base = numberedName("Prefab_", n, "");
    std::string path = joinPath(state.filesFolder, base + ".prefab");
    // A taken name is never written over: the numbered names follow.
    for (int k = n; pathTaken(state, path) && k < n + kNumberAttempts; ++k)
        path = joinPath(state.filesFolder, numberedName((base + "_").c_str(), k, ".prefab"));
    // The loop also ends when its attempts run out, so the last path is tested once more. The
    // entry is added only after the file has been written, so a failed save leaves nothing in the
    // list.
    if (pathTaken(state, path) || !writeSelectionAsPrefab(state, path, state.projectFolder)) {
        setStatus(state, "Prefab se nepodarilo ulozit.");
        return;
    }
    state.selectedFileEntry = appendEntry(state, path, kFilePrefab);
    setStatus(state, "Prefab vytvoren z vybraneho objektu: " + fileNameOf(path));
}

void openFileEntry(EditorState& state, int index) {
    if (index < 0) return;
    state.selectedFileEntry = index;
    if (!validEntry(state, index)) return;
    // A copy, so the name and path stay usable through the calls below even if the list changes.
    const FileEntry entry = state.fileEntries[size_t(index)];
    switch (entry.kind) {
        case kFileFolder:
            state.filesFolder = entry.path;
            // The selection and the open menus belonged to the folder just left.
            state.selectedFileEntry = -1;
            state.filesCreateMenuOpen = false;
            state.fileItemMenuOpen = false;
            setStatus(state, "Otevrena slozka: " + entry.name);
            return;
        case kFileScene:
            openSceneEntry(state, entry);
            return;
        case kFileBlueprint:
        case kFilePrefab:
            // The Blueprint and Prefab editors open these (editor modes).
            return;
        default:
            break;
    }
    // Reached by the kinds without a case of their own, scripts and models among them.
    if (platformOpenWithDefaultApp(fullPath(entry.path)))
        setStatus(state, "Oteviram soubor: " + entry.name);
    else
        setStatus(state, "Nepodarilo se otevrit soubor.");
}

void openSceneEntry(EditorState& state, const FileEntry& entry) {
    // The Blueprint and Prefab editors are left by the editor modes first;
    // while one still shows, the scene it set aside must stay as it is.
    if (state.editorMode != kModeScene && !state.gameRuntime) return;
    // A running game ends first: the question saves, and later saves write,
    // the scene as it was edited, never the game's state of it.
    if (state.playMode && !state.gameRuntime) stopPlayMode(state);
    // Opening the current scene again asks nothing and reads its file afresh. Paths are compared
    // in full form, so two spellings of one file count as the same. A cancelled question and a
    // failed save both end here with the old scene still shown.
    if (fullPath(state.currentScenePath) != fullPath(entry.path) && !askSaveBeforeSceneChange(state)) return;
    if (!readSceneFile(state, entry.path)) {
        setStatus(state, "Scenu se nepodarilo otevrit.");
        return;
    }
    // Changed only once the read has succeeded; after a failed one, saves still go to the previous
    // scene's file.
    state.currentScenePath = entry.path;
    // The scene shown is now the file's: nothing of it is unsaved (the old
    // scene's changes were saved or declined at the question).
    markChangesSaved(state);
    setStatus(state, "Otevrena scena: " + entry.name);
}

// True means the caller may go on: the scene was saved, or the user chose not to save it. A failed
// save counts as a refusal, so the changes are not lost by opening another scene.
bool askSaveBeforeSceneChange(EditorState& state) {
    const BoxAnswer answer = platformMessageBox("Chces ulozit aktualni scenu pred otevrenim jine sceny?",
                                                "VizoRurovo", BoxButtons::YesNoCancel, BoxAnswer::Yes);
    if (answer == BoxAnswer::Cancel) {
        setStatus(state, "Otevreni sceny zruseno.");
        return false;
    }
    if (answer != BoxAnswer::Yes) return true;
    // A scene without a path gets the default one, and keeps it for later saves.
    if (state.currentScenePath.empty()) state.currentScenePath = defaultScenePath(state);
    if (!writeSceneFile(state, state.currentScenePath, state.projectFolder)) {
        setStatus(state, "Aktualni scenu se nepodarilo ulozit.");
        return false;
    }
    return true;
}

// Works in the order name, disk, model. Each return of false comes before the entry is touched, so
// a refused rename leaves the list and the stored paths as they were. An invalid index changes
// nothing and returns true.
bool commitFileRename(EditorState& state, int index, const std::string& text) {
    if (!validEntry(state, index)) return true;
    // This reference stays valid to the end because nothing below adds or removes entries.
    FileEntry& entry = state.fileEntries[size_t(index)];
    std::string name = sanitizeFileName(text);
    if (!plainName(name)) {
        setStatus(state, "Nazev nesmi byt prazdny.");
        return false;
    }
    // Typing "Hero" for Box.prefab gives Hero.prefab. A typed extension is kept as it is, and a
    // folder never gets one added.
    if (entry.kind != kFileFolder && extensionOf(name).empty()) name += extensionOf(entry.name);
    // Copied, because entry.path is overwritten before the stored paths are rebased from the old
    // one.
    const std::string oldPath = entry.path;
    const std::string newPath = joinPath(entry.folder, name);
    // An unchanged name skips the disk; its own file would otherwise be reported as a name already
    // in use.
    if (newPath != oldPath) {
        if (pathExists(newPath)) {
            setStatus(state, "Polozka s nazvem " + name + " uz existuje, nic nebylo prejmenovano.");
            return false;
        }
        if (!renameWithin(state.projectFolder, oldPath, newPath)) {
            setStatus(state, "Soubor nebo slozku se nepodarilo prejmenovat.");
            return false;
        }
    }
    entry.name = name;
    entry.path = newPath;
    const bool folder = entry.kind == kFileFolder;
    // The extension may have changed with the name, so the kind is worked out again.
    if (!folder) entry.kind = fileKindOf(name);
    rebaseStoredPaths(state, oldPath, newPath);
    if (folder) {
        // The entries below a renamed folder store its old path in both fields. The folder's own
        // entry is skipped, as it already has the new path.
        for (size_t i = 0; i < state.fileEntries.size(); ++i) {
            if (int(i) == index) continue;
            FileEntry& other = state.fileEntries[i];
            other.folder = rebasePath(other.folder, oldPath, newPath);
            other.path = rebasePath(other.path, oldPath, newPath);
        }
        // The panel may be showing the renamed folder or one inside it.
        state.filesFolder = rebasePath(state.filesFolder, oldPath, newPath);
    }
    state.selectedFileEntry = index;
    setStatus(state, "Polozka projektu byla prejmenovana.");
    return true;
}

void duplicateFileEntry(EditorState& state, int index) {
    if (!validEntry(state, index)) return;
    const FileEntry entry = state.fileEntries[size_t(index)];
    // Box.prefab becomes Box_Copy.prefab. No number is tried after that, so duplicating Box.prefab
    // a second time is refused while the first copy is there.
    const std::string name = stemOf(entry.name) + "_Copy" + extensionOf(entry.name);
    const std::string path = joinPath(entry.folder, name);
    if (pathTaken(state, path)) {
        setStatus(state, "Polozka s nazvem " + name + " uz existuje, nic nebylo duplikovano.");
        return;
    }
    // Duplicating a folder makes a new empty one; its contents are not copied.
    if (entry.kind == kFileFolder)
        ensureFolderWithin(state.projectFolder, path);
    else
        copyFileWithin(state.projectFolder, entry.path, state.projectFolder, path);
    // Added directly instead of through appendEntry, because the copy belongs beside its original,
    // which need not be in the open folder.
    state.fileEntries.push_back(FileEntry{name, path, entry.folder, entry.kind});
    setStatus(state, "Polozka projektu byla duplikovana.");
}

void deleteFileEntry(EditorState& state, int index) {
    if (!validEntry(state, index)) return;
    const FileEntry entry = state.fileEntries[size_t(index)];
    // A folder goes only when empty, as before; its files stay where they are.
    const bool folderWithContent = entry.kind == kFileFolder && isDirectory(entry.path) &&
                                   !listsNothing(entry.path);
    if (!folderWithContent) trashWithin(state.projectFolder, entry.path);
    state.fileEntries.erase(state.fileEntries.begin() + index);
    // Keeps the index inside the shortened list: with the last of 3 entries selected, 2 becomes 1,
    // and an emptied list gives -1.
    state.selectedFileEntry = std::min(state.selectedFileEntry, int(state.fileEntries.size()) - 1);
    setStatus(state, "Polozka projektu byla odstranena z panelu.");
}

void importDroppedFiles(EditorState& state, const std::vector<std::string>& paths) {
    ensureProjectFolders(state);
    for (const std::string& source : paths) {
        const std::string name = fileNameOf(source);
        const std::string target = joinPath(state.filesFolder, name);
        if (!plainName(name)) continue;
        // A file dropped onto its own folder is source and target at once. Without this test it
        // would be moved to the trash first, and the copy would find nothing to read.
        if (fullPath(source) != fullPath(target)) {
            // The file of the same name goes to the trash, never lost.
            if (pathExists(target)) trashWithin(state.projectFolder, target);
            copyFileWithin(kAnyFolder, source, state.projectFolder, target);
        }
        // A file imported again keeps its one entry.
        const auto listed = std::find_if(state.fileEntries.begin(), state.fileEntries.end(),
                                         [&](const FileEntry& e) { return e.path == target; });
        // Only one side is evaluated, so an entry is appended just when the path is not listed
        // yet.
        const int index = listed != state.fileEntries.end() ? int(listed - state.fileEntries.begin())
                                                            : appendEntry(state, target, fileKindOf(name));
        // Set on each pass, so the last imported file ends up selected.
        state.selectedFileEntry = index;
        // A model is also put into the scene as an object, on a repeated import too.
        if (state.fileEntries[size_t(index)].kind == kFileModel)
            addModelObject(state, state.fileEntries[size_t(index)], -1);
    }
    char message[96];
    std::snprintf(message, sizeof message, "Importovano %u souboru do aktualni slozky.", unsigned(paths.size()));
    setStatus(state, message);
}
