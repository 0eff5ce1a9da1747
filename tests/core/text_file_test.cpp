/*
 * Checks how text files are written, read and split into lines, both on disk and on byte strings
 * in memory. Written files carry a UTF-8 mark and CRLF line ends, while reading also accepts bare
 * LF and a missing mark. Long lines can be cut into pieces by a limit counted in code points.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text_file.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

TEST(TextFile, WritesMarkAndCrLfAndReadsBothLineEnds) {
    const fs::path dir = fs::temp_directory_path() / "vizo_text_file_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "a.txt").string();
    ASSERT_TRUE(writeTextFile(path, {"one\ttwo", "", "tri"}));
    std::string bytes;
    ASSERT_TRUE(readFileBytes(path, bytes));
    // The last line gets a line end too. Reading does not turn that final CRLF into an extra empty
    // line, so the round trip gives back the same three lines.
    EXPECT_EQ(bytes, "\xEF\xBB\xBFone\ttwo\r\n\r\ntri\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(readTextFileLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one\ttwo", "", "tri"}));
    EXPECT_FALSE(readTextFileLines((dir / "missing").string(), lines));
    fs::remove_all(dir);
}

// Every carriage return before the line feed is removed, not just one, so x\r\r\n gives x. Empty
// input gives no lines at all.
TEST(TextFile, SplitAcceptsLfOnlyAndNoMark) {
    EXPECT_EQ(splitTextLines("a\nb\r\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(splitTextLines("\xEF\xBB\xBF" "x\r\r\n"), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(splitTextLines("").empty());
}

// Pieces as a reader with a line buffer of four code points sees them: cut at
// code points, a stray byte counting as one, line ends removed from every
// piece, so a line end that falls past the cut leaves an empty piece.
TEST(TextFile, LinePiecesAreCutByCodePoints) {
    struct Case {
        const char* bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\xEF\xBB\xBF" "a\nb", {"a", "b"}},
        {"abc\r\n", {"abc"}},
        {"abcd", {"abcd"}},
        {"abcd\n", {"abcd"}},
        {"abcd\r\n", {"abcd", ""}},
        {"abcde", {"abcd", "e"}},
        {"abcdefghi\r\n", {"abcd", "efgh", "i"}},
        {"\r\r\r\r\r\n", {"", ""}},
        {"\xC3\xA9" "ab\r\n", {"\xC3\xA9" "ab"}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "x"}},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"}},
        {"\xFF\xFE\xFD" "ab", {"\xFF\xFE\xFD" "a", "b"}},
        {"\xE2\x82" "abc", {"\xE2\x82" "ab", "c"}},
        {"ab\xF0\x9F\x98\x80" "cd\nxy", {"ab\xF0\x9F\x98\x80" "c", "d", "xy"}},
    };
    for (const Case& c : cases) {
        // With a limit of 4, abcd\r\n is cut after d; the remaining \r\n is stripped to nothing
        // and becomes the empty second piece. With abc\r\n the line end begins inside the first
        // piece, so no second one follows.
        EXPECT_EQ(splitLinePieces(c.bytes, 4), c.pieces) << c.bytes;
        std::vector<std::string> copied;
        // The views must give the same pieces as the copying function; they are copied into
        // strings here only to compare them with the expected list.
        for (std::string_view piece : linePieceViews(c.bytes, 4)) copied.emplace_back(piece);
        EXPECT_EQ(copied, c.pieces) << c.bytes;
    }
}
