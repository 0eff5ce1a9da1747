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
    EXPECT_EQ(bytes, "\xEF\xBB\xBFone\ttwo\r\n\r\ntri\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(readTextFileLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one\ttwo", "", "tri"}));
    EXPECT_FALSE(readTextFileLines((dir / "missing").string(), lines));
    fs::remove_all(dir);
}

TEST(TextFile, SplitAcceptsLfOnlyAndNoMark) {
    EXPECT_EQ(splitTextLines("a\nb\r\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(splitTextLines("\xEF\xBB\xBF" "x\r\r\n"), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(splitTextLines("").empty());
}
