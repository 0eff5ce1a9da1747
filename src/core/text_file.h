// The editor's text files: UTF-8 with a byte-order mark and CR LF line ends,
// fields separated by one tab. Readers also accept LF-only files and files
// without the mark. Every write is safe: the old file survives any failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Joins the lines with CR LF (every line ends with one), prefixes the mark and
// writes the whole file safely. False when anything failed.
bool writeTextFile(const std::string& path, const std::vector<std::string>& lines);
// The lines of a text file without their line ends and without the mark;
// false when the file cannot be opened.
bool readTextFileLines(const std::string& path, std::vector<std::string>& lines);
// The same over bytes already in memory.
std::vector<std::string> splitTextLines(const std::string& bytes);
// The lines of a file's bytes as a reader with a fixed line buffer sees
// them: a line longer than pieceCodePoints arrives in pieces of at most that
// many code points (cut at code-point boundaries, a stray byte counting as
// one), and every piece is a line of its own. The mark is skipped and line
// ends are removed from every piece.
std::vector<std::string> splitLinePieces(std::string_view bytes, size_t pieceCodePoints);
// The whole file as bytes; false when it cannot be opened.
bool readFileBytes(const std::string& path, std::string& bytes);
