/*
 * Exercises platformWriteFileSafely on real files in a temporary folder that belongs to each test.
 * A typical test puts a target in a known state, calls the function, then compares the content,
 * the mode and the list of names in the folder, so that a stray helper file is noticed as well as
 * wrong bytes. The fail step set through platformSetSafeWriteFailStep outlives a single call, so
 * the fixture sets it back to 0 after each test. The cases cover injected failures, replaced and
 * new files, symbolic links and paths that must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/platform.h"
#include "platform_common/image_test_support.h"

namespace fs = std::filesystem;
using imagetest::TempFolder;

namespace {

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string,
// the same as an empty file.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the caller goes on.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Looks at one level only, without descending into subfolders. The set makes comparisons
// independent of the order in which the directory is listed.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class SafeWrite : public ::testing::Test {
protected:
    // Runs even when an ASSERT left the test early, so an injected failure cannot leak into the
    // next test.
    void TearDown() override { platformSetSafeWriteFailStep(0); }
    TempFolder folder;
};

// Whatever step fails, the old file keeps its bytes and its mode, a new one
// never appears, and no temporary or backup file is left in the folder.
TEST_F(SafeWrite, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    const fs::path target = folder.path / "scene.scene";
    // Steps count from 1, because 0 switches the injection off.
    for (int step = 1; step <= kSafeWriteSteps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Each round removes the target near its end, so the file and its mode are set up anew
        // here.
        writeText(target, "old content");
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        platformSetSafeWriteFailStep(step);
        EXPECT_FALSE(platformWriteFileSafely(target.string(), "new content"));
        EXPECT_EQ(readText(target), "old content");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"scene.scene"});

        // The fail step is not set again: it still holds for this second call, which now has no
        // old file to fall back on.
        fs::remove(target);
        EXPECT_FALSE(platformWriteFileSafely(target.string(), "new content"));
        EXPECT_TRUE(namesIn(folder.path).empty());
    }
    platformSetSafeWriteFailStep(0);
    // The same call succeeds with the injection off, so the refusals above came from the chosen
    // step and not from the path.
    EXPECT_TRUE(platformWriteFileSafely(target.string(), "new content"));
    EXPECT_EQ(readText(target), "new content");
}

TEST_F(SafeWrite, ReplacesContentAndKeepsTheExistingMode) {
    const fs::path target = folder.path / "project.vorn";
    // The new content is far shorter, 5 bytes after 10000, so a tail left from the old file would
    // show.
    writeText(target, std::string(10000, 'x'));
    // Mode 0744: the execute bit cannot come from an ordinary creation with 0666, so it must have
    // been carried over from the old file.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read |
                           fs::perms::owner_exec;
    fs::permissions(target, mode);
    ASSERT_TRUE(platformWriteFileSafely(target.string(), "short"));
    EXPECT_EQ(readText(target), "short");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, mode);
    EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"project.vorn"});

    // Binary bytes and an empty write.
    const std::string binary("\0\xFF\r\n\x1A", 5);
    // The length 5 given to the string above matters: its first byte is NUL, and without a length
    // it would be empty.
    ASSERT_TRUE(platformWriteFileSafely(target.string(), binary));
    EXPECT_EQ(readText(target), binary);
    ASSERT_TRUE(platformWriteFileSafely(target.string(), ""));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(SafeWrite, ANewFileGetsTheModeOrdinaryFilesGet) {
    const fs::path reference = folder.path / "reference";
    writeText(reference, "");  // created with 0666 & ~umask
    const fs::path target = folder.path / "new.txt";
    ASSERT_TRUE(platformWriteFileSafely(target.string(), "hello"));
    EXPECT_EQ(fs::status(target).permissions(), fs::status(reference).permissions());
}

TEST_F(SafeWrite, SymbolicLinksAreWrittenThroughAndStayLinks) {
    fs::create_directories(folder.path / "real");
    fs::create_directories(folder.path / "links");
    const fs::path real = folder.path / "real" / "data.txt";
    writeText(real, "old");
    const fs::path absoluteLink = folder.path / "links" / "absolute";
    const fs::path relativeLink = folder.path / "links" / "relative";
    const fs::path chained = folder.path / "links" / "chained";
    fs::create_symlink(real, absoluteLink);
    // A relative link is resolved from the folder that holds it, here links, not from the working
    // directory. The chained link below adds a second hop: chained, relative, then real/data.txt.
    fs::create_symlink("../real/data.txt", relativeLink);
    fs::create_symlink("relative", chained);

    for (const fs::path& link : {absoluteLink, relativeLink, chained}) {
        // The text differs for each link, so content left by the previous round cannot pass for a
        // new write.
        const std::string text = "through " + link.filename().string();
        ASSERT_TRUE(platformWriteFileSafely(link.string(), text)) << link;
        // A file renamed over the link itself would turn it into a regular file and fail here.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readText(real), text);
    }
    EXPECT_EQ(namesIn(folder.path / "real"), std::set<std::string>{"data.txt"});

    // A dangling link: the file it names is created, the link stays.
    const fs::path dangling = folder.path / "links" / "dangling";
    fs::create_symlink("../real/later.txt", dangling);
    ASSERT_TRUE(platformWriteFileSafely(dangling.string(), "created"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readText(folder.path / "real" / "later.txt"), "created");

    // A loop is refused instead of followed for ever.
    fs::create_symlink("loopB", folder.path / "links" / "loopA");
    fs::create_symlink("loopA", folder.path / "links" / "loopB");
    EXPECT_FALSE(platformWriteFileSafely((folder.path / "links" / "loopA").string(), "x"));
}

TEST_F(SafeWrite, RefusesFoldersMissingParentsAndEmptyPaths) {
    fs::create_directories(folder.path / "sub" / "inner");
    EXPECT_FALSE(platformWriteFileSafely((folder.path / "sub").string(), "x"));
    EXPECT_TRUE(fs::is_directory(folder.path / "sub" / "inner"));
    EXPECT_FALSE(platformWriteFileSafely((folder.path / "missing" / "file.txt").string(), "x"));
    EXPECT_FALSE(platformWriteFileSafely("", "x"));
    // Neither the missing parent nor a temporary file may have been created on the way to the
    // refusals.
    EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"sub"});
}

}  // namespace
