#pragma once

#include <string>

// The kind of a Files panel entry; the values are stored and compared as ints.
enum FileKind : int {
    kFileFolder = 0,
    kFileScript = 1,
    kFileModel = 2,
    kFileScene = 3,
    kFileBlueprint = 4,
    kFilePrefab = 5,
    kFileImage = 6,
    kFileOther = 7,
};

// One file or folder under the files root.
struct FileEntry {
    std::string name;    // as the listing gives it, with extension
    std::string path;    // joinPath(folder, name)
    std::string folder;  // the folder exactly as it was passed to the listing
    int kind = kFileOther;
};

// The kind of a file by the lower-cased extension of its name. Folders are
// kFileFolder without looking at the name, so callers decide that first.
FileKind fileKindOf(const std::string& name);
