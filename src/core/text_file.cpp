/*
 * Turns lists of lines into file bytes and back. Writing builds the complete contents in memory
 * first and hands them to the platform in one call. Reading goes through readFileBytes and then
 * one of two splitters: splitTextLines copies whole lines, while appendLinePieces cuts long ones
 * by code points and yields views. Both drop a last line end without adding an empty line after
 * it.
 */
#include "core/text_file.h"

#include "core/utf8.h"
#include "platform/platform.h"

void appendTextLine(std::string& bytes, std::string_view line) {
    bytes += line;
    bytes += "\r\n";
}

std::string textFileBytes(const std::vector<std::string>& lines) {
    std::string bytes(kTextFileMark);
    size_t total = bytes.size();
    // The 2 is the CR LF of each line: "ab" and "" need 3 + 4 + 2 = 9 bytes, so the appends below
    // never reallocate.
    for (const std::string& line : lines) total += line.size() + 2;
    bytes.reserve(total);
    for (const std::string& line : lines) appendTextLine(bytes, line);
    return bytes;
}

bool writeTextFile(const std::string& path, const std::vector<std::string>& lines) {
    return platformWriteFileSafely(path, textFileBytes(lines));
}

bool readFileBytes(const std::string& path, std::string& bytes, size_t budget) {
    return platformReadFile(path, budget, bytes);
}

// "a\r\n\nb" gives "a", "" and "b": blank lines are kept, so positions in the result match line
// numbers in the file.
std::vector<std::string> splitTextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    if (std::string_view(bytes).starts_with(kTextFileMark)) at = kTextFileMark.size();
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        size_t stop = end;
        // Strip any trailing CR and LF characters, as the readers always have.
        while (stop > at && (bytes[stop - 1] == '\r' || bytes[stop - 1] == '\n')) --stop;
        // Built from a range of bytes, so a line that is just CR LF has length 0 and becomes an
        // empty string.
        lines.emplace_back(bytes, at, stop - at);
        at = end + 1;
    }
    return lines;
}

bool readTextFileLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) return false;
    lines = splitTextLines(bytes);
    return true;
}

std::string_view withoutTextFileMark(std::string_view bytes) {
    return bytes.starts_with(kTextFileMark) ? bytes.substr(kTextFileMark.size()) : bytes;
}

void appendLinePieces(std::string_view bytes, size_t pieceCodePoints, std::vector<std::string_view>& pieces) {
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // Without an LF the rest is the last line, and the whole view is consumed so that the loop
        // ends.
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        // A line of at most pieceCodePoints bytes has at most that many code
        // points: one piece, found without decoding anything.
        if (line.size() <= pieceCodePoints) {
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            pieces.push_back(line);
            continue;
        }
        // pieceCodePoints must be at least 1, since 0 would consume nothing and loop forever. With
        // 2, "abcde" gives "ab", "cd" and "e". With 4, "abcd\r" gives "abcd" and then an empty
        // piece, because the CR is counted before it is stripped.
        do {
            size_t at = 0;
            for (size_t count = 0; at < line.size() && count < pieceCodePoints; ++count) utf8::decode(line, at);
            std::string_view piece = line.substr(0, at);
            line.remove_prefix(at);
            while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
            pieces.push_back(piece);
        } while (!line.empty());
    }
}

std::vector<std::string_view> linePieceViews(std::string_view bytes, size_t pieceCodePoints) {
    std::vector<std::string_view> pieces;
    appendLinePieces(withoutTextFileMark(bytes), pieceCodePoints, pieces);
    return pieces;
}

// Copies the views, so the result may outlive bytes.
std::vector<std::string> splitLinePieces(std::string_view bytes, size_t pieceCodePoints) {
    const std::vector<std::string_view> views = linePieceViews(bytes, pieceCodePoints);
    return std::vector<std::string>(views.begin(), views.end());
}
