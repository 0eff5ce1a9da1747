// Where the editor may write on a project's behalf.
//
// A project folder may come from anyone, and any name in it may be a link:
// Files, Scenes, the scene file, project.vorn. Every file written for a
// project (scene, project file, prefab, blueprint, created, renamed and
// copied files) and every folder created in one goes through the functions
// here, which resolve every link of the path first and act only when the real
// location lies inside the real location of the folder it belongs to. The
// real path is then what is written, so a link changed between the check and
// the write cannot point the write elsewhere without also being seen.
//
// Reading is bounded in core/text_file.h (readFileBytes): regular files only,
// no waiting on a FIFO, at most the reader's budget.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The root that holds every path, for writers that serve no project
// (benchmarks and tests writing their own fixtures).
constexpr const char* kAnyFolder = "/";

// The real location of path (every link resolved), or empty when it cannot
// be found (a loop of links).
std::string realLocation(const std::string& path);
// True when the real location of path lies inside (or is) the real location
// of root. Both must resolve.
bool liesWithin(const std::string& path, const std::string& root);
// The real location of path when it lies within root; false otherwise.
bool resolveWithin(const std::string& root, const std::string& path, std::string& real);

// The safe write of bytes to path, only when path lies within root.
bool writeFileWithin(const std::string& root, const std::string& path, std::string_view bytes);
// The text-file convention (mark, CR LF) through writeFileWithin.
bool writeTextFileWithin(const std::string& root, const std::string& path, const std::vector<std::string>& lines);
// Creates the folder and its missing parents, only when it lies within root;
// true when it is a folder within root afterwards.
bool ensureFolderWithin(const std::string& root, const std::string& path);
// Copies the file at source to target (never replacing anything there), only
// when the source's real location lies within sourceRoot and the target's
// within targetRoot. A link inside the source root is copied as the file it
// names.
bool copyFileWithin(const std::string& sourceRoot, const std::string& source, const std::string& targetRoot,
                    const std::string& target);

// The acts on a project's own entries: the entry itself is not followed (a
// link is renamed or trashed as the link), but the folder holding it must
// really lie within root, and the name must be a plain name.
// Renames within root, never replacing anything at the target.
bool renameWithin(const std::string& root, const std::string& from, const std::string& to);
// Moves path to the desktop trash, only when it lies within root.
bool trashWithin(const std::string& root, const std::string& path);
