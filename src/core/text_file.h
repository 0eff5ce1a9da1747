// The editor's text files: UTF-8 with a byte-order mark and CR LF line ends,
// fields separated by one tab. Readers also accept LF-only files and files
// without the mark. Every write is safe: the old file survives any failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Budgets of the readers: generous for real files, small enough that a
// sparse or endless file cannot take the machine's memory.
constexpr size_t kTextFileBudget = size_t(256) << 20;  // scenes, prefabs, project.vorn, blueprints, lists
constexpr size_t kModelFileBudget = size_t(1) << 30;   // OBJ text, within the vertex and face limits

// The byte-order mark that starts every text file the editor writes.
constexpr std::string_view kTextFileMark = "\xEF\xBB\xBF";
// Appends one line and its CR LF to the bytes of a text file.
void appendTextLine(std::string& bytes, std::string_view line);
// The bytes of a text file: the mark, then every line followed by CR LF.
std::string textFileBytes(const std::vector<std::string>& lines);
// Writes textFileBytes safely. False when anything failed. Files of a project
// are written through writeTextFileWithin (core/project_io.h) instead.
bool writeTextFile(const std::string& path, const std::vector<std::string>& lines);
// The lines of a text file without their line ends and without the mark;
// false when the file cannot be read (see readFileBytes).
bool readTextFileLines(const std::string& path, std::vector<std::string>& lines);
// The same over bytes already in memory.
std::vector<std::string> splitTextLines(const std::string& bytes);
// The lines of a file's bytes as a reader with a fixed line buffer sees
// them: a line longer than pieceCodePoints arrives in pieces of at most that
// many code points (cut at code-point boundaries, a stray byte counting as
// one), and every piece is a line of its own. The mark is skipped and line
// ends are removed from every piece.
std::vector<std::string> splitLinePieces(std::string_view bytes, size_t pieceCodePoints);
// The same pieces as views into bytes, which must outlive them.
std::vector<std::string_view> linePieceViews(std::string_view bytes, size_t pieceCodePoints);
// The bytes after the mark, when they begin with it.
std::string_view withoutTextFileMark(std::string_view bytes);
// The pieces of bytes that hold whole lines (the mark already removed)
// appended to pieces: the lines of a file can be cut at any line end and
// their pieces found part by part.
void appendLinePieces(std::string_view bytes, size_t pieceCodePoints, std::vector<std::string_view>& pieces);
// The whole file as bytes: only a regular file of at most budget bytes, read
// without ever waiting on a FIFO (platformReadFile). False otherwise, with
// bytes unchanged.
bool readFileBytes(const std::string& path, std::string& bytes, size_t budget = kTextFileBudget);
