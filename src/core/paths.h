// Path and folder helpers. Paths are UTF-8 and built with '/'; when a path is
// taken apart, both '/' and '\' count as separators (relative paths from
// files written on Windows). Comparisons are exact and case-sensitive.
#pragma once

#include <string>

// The name alone when the folder is empty; folder + name when the folder ends
// in a separator; else folder + '/' + name. The name is never inspected.
std::string joinPath(const std::string& folder, const std::string& name);
std::string parentPath(const std::string& path);   // before the last separator, or empty
std::string fileNameOf(const std::string& path);   // after the last separator, or all
std::string extensionOf(const std::string& name);  // from the last '.', dot included, or empty
std::string stemOf(const std::string& name);       // before the last '.', or all
// Lower-cases ASCII and Latin letters (Latin-1 Supplement and Latin Extended-A).
std::string toLowerText(const std::string& text);
// Absolute and lexically normal; symbolic links are not resolved.
std::string fullPath(const std::string& path);
// Empty when path == base; the rest after base and its separator when the
// path lies inside base; else the path unchanged.
std::string relativePath(const std::string& path, const std::string& base);
bool isWithinFolder(const std::string& path, const std::string& folder);
// A path within oldFolder moved to newFolder; any other path unchanged.
std::string rebasePath(const std::string& path, const std::string& oldFolder, const std::string& newFolder);
// joinPath of the two, with each '\' of the relative path turned into '/';
// the folder itself when the relative path is empty.
std::string resolveInFolder(const std::string& folder, const std::string& relative);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ensureFolder(const std::string& path);
// folder/name when nothing of that name exists, else the first free
// name_01 .. name_99, else name_New (not checked: callers must not replace
// anything that may already be there).
std::string uniqueChildPath(const std::string& folder, const std::string& name);
// \ / : * ? " < > | become '_'; then leading and trailing spaces are removed.
std::string sanitizeFileName(const std::string& name);
// The platform's folder picker; empty on cancel.
std::string chooseFolder(const std::string& title);

// Existence: a path exists when its own status (links not followed) exists;
// it is a folder when it names a folder after links are followed.
bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);
bool isSeparator(char c);
