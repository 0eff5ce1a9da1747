// Scene files (.scene): a header line and one object line per object, in
// scene order, in the editor's text-file convention. The reader also serves
// the prefab files, which hold the same object lines under another header.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor_state.h"

constexpr const char* kSceneHeader = "VIZORUROVO_SCENE\t1";
// Longer lines are read as several pieces, each handled as a line of its own.
constexpr size_t kSceneLinePiece = 8191;

// Writes the header and every object's line, safely: an interrupted save
// leaves the old file. Creates the parent folder. Nothing is written (false)
// unless the file's real location lies within the folder `within` (the
// project's folder; see core/project_io.h). False when nothing could be
// written.
bool writeSceneFile(const EditorState& state, const std::string& path, const std::string& within);
// Who writes the lines of a file of many objects: the render threads (for
// the frame loop's thread) or the calling thread alone (for a thread of its
// own, which should not wait for a frame to be drawn). The bytes are the same.
enum class LineWriters { RenderThreads, CallingThread };
// The bytes writeSceneFile writes: the header, then every object's line.
std::string sceneFileBytes(const EditorState& state, LineWriters writers = LineWriters::RenderThreads);
// The bytes of a file of object lines in the text-file convention: the
// header lines, then the line of every object in order.
std::string objectFileBytes(const EditorState& state, std::initializer_list<std::string_view> header,
                            const std::vector<SceneObject>& objects,
                            LineWriters writers = LineWriters::RenderThreads);
// Replaces the scene with the file's objects. The mesh library and textures
// are rebuilt first (as for the basic template) and models and textures the
// lines name are loaded again; a file without any object line gives the
// basic template. The selection is clamped to the new list. False, with the
// state untouched, when the file cannot be read. No undo step, no path or
// status change besides the loaders' messages.
bool readSceneFile(EditorState& state, const std::string& path);
// The same over a file's bytes already in memory (which can always be read).
bool readSceneBytes(EditorState& state, std::string_view bytes);

// The lines of a file's bytes as the readers see them: the byte-order mark
// dropped, split at line feeds, each line cut into pieces of at most
// kSceneLinePiece code points, line ends removed from every piece.
std::vector<std::string> sceneFileLines(std::string_view bytes);
// The bytes of a regular file (never a folder, device or pipe) of at most
// kTextFileBudget bytes; false when there is none at the path or it cannot
// be read.
bool readObjectFileBytes(const std::string& path, std::string& bytes);
// Parses every object line of the bytes (other lines are skipped) and
// appends the objects to out. Models and textures they name are loaded.
void parseObjectLines(EditorState& state, std::string_view bytes, std::vector<SceneObject>& out);
