// Wavefront OBJ import: vertex positions and polygon faces only.
//
// A model becomes one Mesh centred on the origin and scaled so that its
// longest side spans 2 units (the cube from -1 to 1), every vertex coloured
// kObjVertexColor, every polygon a fan of triangles listed in both windings.
// The library keeps one mesh per file: loading a file again returns the index
// it already has.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/editor_state.h"
#include "core/file_entry.h"
#include "core/mesh.h"

constexpr PackedColor kObjVertexColor = 0xCAC4BE;
// A line arrives in pieces of at most this many bytes; each piece counts as a
// line of its own.
constexpr size_t kObjLinePiece = 1023;
// Bounds on what one file may yield, so that a hostile file cannot make the
// loader allocate without limit; a file beyond them fails like an empty one.
constexpr size_t kObjMaxVertices = size_t(1) << 22;  // 4,194,304
constexpr size_t kObjMaxFaces = size_t(1) << 23;     // 8,388,608 triangles

// Reads the file at path into out. False (out untouched) when the file cannot
// be opened, yields no vertex or no triangle, or exceeds the bounds above.
bool readObjFile(const std::string& path, Mesh& out);
// The same over the bytes of a file already in memory.
bool parseObjText(std::string_view bytes, Mesh& out);

// The library index of the model file of the entry: an already loaded file
// (same full path, compared exactly) returns its index; otherwise the file is
// read and appended to meshes, meshNames (the entry name without extension)
// and meshSources (the entry's path). On failure: status "OBJ model se
// nepodarilo nacist.", the library unchanged, -1.
int loadModelMesh(EditorState& state, const FileEntry& entry);
// The entry the loader gets for a bare path: the path, its file name and its
// parent folder.
FileEntry modelEntryForPath(const std::string& path);
