/*
 * Checks the path helpers in two groups: plain tests that only compare strings, and fixture tests
 * that need real files, folders and links. The string tests accept both slash and backslash as
 * separators and work on UTF-8 text. The fixture gives each disk test an empty folder under the
 * system's temporary directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/paths.h"

namespace fs = std::filesystem;

namespace {

struct TwoArgCase {
    const char* a;
    const char* b;
    const char* expected;
};

TEST(Paths, JoinPath) {
    const TwoArgCase cases[] = {
        {"", "x", "x"},
        {"/a/", "x", "/a/x"},
        {"/a", "x", "/a/x"},
        {"C:\\a\\", "x", "C:\\a\\x"},  // a folder from a Windows file keeps its separator
        {"/a", "/abs", "/a//abs"},    // the name is never inspected
    };
    // The inputs are streamed into the failure message because the loop would otherwise not show
    // which row failed.
    for (const auto& c : cases) EXPECT_EQ(joinPath(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

// The split happens at the last separator, and a name without one has an empty parent. Only the
// last dot starts the extension, which keeps its dot, so stem plus extension gives back the file
// name.
TEST(Paths, SplittingAcceptsBothSeparators) {
    EXPECT_EQ(parentPath("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(parentPath("a\\b"), "a");
    EXPECT_EQ(parentPath("plain"), "");
    EXPECT_EQ(fileNameOf("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(fileNameOf("dir\\x.obj"), "x.obj");
    EXPECT_EQ(fileNameOf("plain"), "plain");
    EXPECT_EQ(stemOf("archive.tar.gz"), "archive.tar");
    EXPECT_EQ(extensionOf("archive.tar.gz"), ".gz");
    EXPECT_EQ(extensionOf("README"), "");
    EXPECT_EQ(stemOf("README"), "README");
}

// A path outside the folder comes back unchanged, while the folder itself gives an empty string,
// so the two results can be told apart.
TEST(Paths, RelativeAndWithin) {
    const TwoArgCase relative[] = {
        {"/ab/x", "/a", "/ab/x"},  // a prefix without a separator after it is not inside
        {"/a", "/a", ""},
        {"/a/b/c", "/a", "b/c"},
        {"/a\\b", "/a", "b"},
        {"/other", "/a", "/other"},
    };
    for (const auto& c : relative) EXPECT_EQ(relativePath(c.a, c.b), c.expected) << c.a << " in " << c.b;
    EXPECT_TRUE(isWithinFolder("/a", "/a"));
    EXPECT_TRUE(isWithinFolder("/a/b", "/a"));
    EXPECT_FALSE(isWithinFolder("/ab", "/a"));
    // An empty folder contains nothing, rather than acting as a prefix of every path.
    EXPECT_FALSE(isWithinFolder("/a", ""));
}

// Rebasing swaps only the leading folder and leaves paths outside it untouched. Resolving an empty
// relative path gives the folder itself, and backslashes in the relative part become slashes.
TEST(Paths, RebaseAndResolve) {
    EXPECT_EQ(rebasePath("/old/Files/x.png", "/old/Files", "/new/Files"), "/new/Files/x.png");
    EXPECT_EQ(rebasePath("/old/Files", "/old/Files", "/new/Files"), "/new/Files");
    EXPECT_EQ(rebasePath("/elsewhere/x.png", "/old/Files", "/new/Files"), "/elsewhere/x.png");
    EXPECT_EQ(resolveInFolder("/a", ""), "/a");
    EXPECT_EQ(resolveInFolder("/a", "Textures\\wood.png"), "/a/Textures/wood.png");
}

// Each forbidden character becomes one underscore, so neighbouring words stay apart. Outer spaces
// are dropped, which means a name of spaces alone ends up empty and a caller has to be ready for
// that.
TEST(Paths, SanitizeFileName) {
    EXPECT_EQ(sanitizeFileName("  a:b?  "), "a_b_");
    EXPECT_EQ(sanitizeFileName("a\\b/c*d\"e<f>g|h"), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(sanitizeFileName("   "), "");
}

TEST(Paths, LowerCaseCoversLatinLetters) {
    EXPECT_EQ(toLowerText("ABC xyz"), "abc xyz");
    EXPECT_EQ(toLowerText("\xC3\x89\xC5\xA0"), "\xC3\xA9\xC5\xA1");  // É Š -> é š
    // The multiplication sign U+00D7 sits among the capital letters U+00C0 to U+00DE; adding the
    // usual 0x20 would turn it into the division sign.
    EXPECT_EQ(toLowerText("\xC3\x97"), "\xC3\x97");                  // × stays
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape. The invalid byte must pass through unchanged.
    EXPECT_EQ(toLowerText("bad\xFF" "byte"), "bad\xFF" "byte");
}

// The test name is part of the folder name, so tests of this fixture do not share files.
class PathsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vizo_paths_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run never reaches TearDown, and leftovers would change results such as the
        // next free number.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(PathsOnDisk, EnsureFolderCreatesTheMissingChain) {
    const std::string target = (root / "a" / "b").string();
    EXPECT_TRUE(ensureFolder(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(ensureFolder(target));  // an existing folder is fine
    EXPECT_TRUE(ensureFolder(""));
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next check.
    std::ofstream((root / "file").string()) << "x";
    EXPECT_FALSE(ensureFolder((root / "file" / "sub").string()));  // a file stands in the way
}

// The plain name is tried first, then two-digit suffixes from 01 to 99, and then _New. A file
// takes a name just as a folder does, as P_02 shows.
TEST_F(PathsOnDisk, UniqueChildPathNumbersTakenNames) {
    const std::string folder = root.string();
    EXPECT_EQ(uniqueChildPath(folder, "P"), folder + "/P");
    fs::create_directory(root / "P");
    EXPECT_EQ(uniqueChildPath(folder, "P"), folder + "/P_01");
    fs::create_directory(root / "P_01");
    std::ofstream((root / "P_02").string()) << "";
    EXPECT_EQ(uniqueChildPath(folder, "P"), folder + "/P_03");
    // Starts at 3 because P_01 and P_02 are already taken; after 99 no numbered name is left.
    for (int n = 3; n <= 99; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "P_%02d", n);
        fs::create_directory(root / name);
    }
    EXPECT_EQ(uniqueChildPath(folder, "P"), folder + "/P_New");
}

TEST_F(PathsOnDisk, ExistenceDoesNotFollowLinksButFolderTestDoes) {
    fs::create_directory(root / "dir");
    fs::create_directory_symlink(root / "dir", root / "link");
    fs::create_symlink(root / "missing", root / "dangling");
    EXPECT_TRUE(pathExists((root / "dangling").string()));
    EXPECT_FALSE(isDirectory((root / "dangling").string()));
    EXPECT_TRUE(isDirectory((root / "link").string()));
    EXPECT_FALSE(pathExists((root / "nothing").string()));
}

// Neither x nor y is created, so the result must not depend on the path existing. Dot-dot parts
// and a trailing slash are removed.
TEST_F(PathsOnDisk, FullPathIsAbsoluteAndNormal) {
    const std::string a = fullPath((root / "x" / ".." / "y").string());
    EXPECT_EQ(a, (root / "y").string());
    EXPECT_EQ(fullPath(root.string() + "/y/"), (root / "y").string());
    // A relative path is resolved against the process's current directory.
    EXPECT_EQ(fullPath("rel/p"), (fs::current_path() / "rel/p").string());
}

}  // namespace
