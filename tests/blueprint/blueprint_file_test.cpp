/*
 * Checks the text form of a Blueprint graph in three steps: parsing bytes into nodes, turning
 * nodes into lines, and writing and reading files. A line counts as a node when its first field is
 * NODE and it has at least five tab-separated fields; when no node is found, the parser returns
 * the default graph. Writing replaces tabs and line breaks in titles, so that a written line
 * splits back into the same fields. Writes take the state as well as a path, because its project
 * folder bounds where they may land.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "blueprint/blueprint_file.h"
#include "core/text_file.h"
#include "project/project_fixture.h"
#include "scene/object_line.h"

// Found by the failure messages next to the type.
void PrintTo(const BlueprintNode& n, std::ostream* os) {
    *os << "{" << n.id << ", \"" << n.title << "\", " << n.x << ", " << n.y << "}";
}

namespace {

struct ParseCase {
    const char* what;
    std::string bytes;
    std::vector<BlueprintNode> nodes;
};

class BlueprintParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BlueprintParse, ReadsTheGraph) {
    EXPECT_EQ(parseBlueprintNodes(GetParam().bytes), GetParam().nodes) << GetParam().what;
}

const std::vector<BlueprintNode> kDefault{{1, "Event BeginPlay", 130, 120}, {2, "Print String", 430, 120}};

// In the negative id case, NODE 9 is the one node read before -4, as the lower-case line and the
// line of four fields do not count, so -4 becomes 1 + 1 = 2. In the first over-long case the cut
// falls among the x's: the first piece has the three fields NODE, 1 and x's, the second has x's, 4
// and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlueprintParse,
    ::testing::Values(
        ParseCase{"only the header gives the default graph", "\xEF\xBB\xBFVIZORUROVO_BLUEPRINT\t1\r\n", kDefault},
        ParseCase{"an empty file gives the default graph", "", kDefault},
        ParseCase{"ids 0 are renumbered by position, an empty title reads as Node",
                  "VIZORUROVO_BLUEPRINT\t1\nNODE\t0\t\t5\t6\nNODE\t0\tBranch\t7\t8\n",
                  {{1, "Node", 5, 6}, {2, "Branch", 7, 8}}},
        ParseCase{"a negative id becomes the count of nodes read so far plus 1",
                  "NODE\t9\tA\t0\t0\nnode\t1\tB\t0\t0\nNODE\t1\tC\t0\nNODE\t-4\tD\t1\t2\n",
                  {{9, "A", 0, 0}, {2, "D", 1, 2}}},
        ParseCase{"numbers: leading spaces and a sign, reading stops at other characters",
                  "NODE\t  +12abc\tT\t-30px\t x\tignored\tfields\r\n", {{12, "T", -30, 0}}},
        ParseCase{"the header is never examined", "SOMETHING ELSE\nNODE\t3\tT\t1\t1\n", {{3, "T", 1, 1}}},
        ParseCase{"a line of four fields and a lower-case NODE are skipped, leaving the default",
                  "NODE\t1\tA\t2\nnode\t1\tA\t2\t3\n", kDefault},
        // A line past the reader's 2047 code points is several lines: neither
        // piece of this one is a node line.
        ParseCase{"an over-long line is read in pieces",
                  "NODE\t1\t" + std::string(3000, 'x') + "\t4\t5\nNODE\t2\tok\t6\t7\n", {{2, "ok", 6, 7}}},
        ParseCase{"a later piece of an over-long line can be a node",
                  std::string(2047, 'y') + "NODE\t5\tpiece\t1\t2\n", {{5, "piece", 1, 2}}}));

TEST(BlueprintWrite, TitlesNeverAddFields) {
    const std::vector<std::string> lines =
        blueprintFileLines({{1, "a\tb", 1, 2}, {2, "line\r\nend", -3, -4}, {3, "", 0, 0}});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "VIZORUROVO_BLUEPRINT\t1");
    EXPECT_EQ(lines[1], "NODE\t1\ta b\t1\t2");
    EXPECT_EQ(lines[2], "NODE\t2\tline  end\t-3\t-4");
    // The loop starts at 1 to pass the header. The empty title counts too: two tabs in a row still
    // make a field.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(splitFields(lines[i], '\t').size(), 5u) << lines[i];
}

class BlueprintFileTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        state.projectFolder = makeProject("Game");
    }
    std::string file(const std::string& name) const { return state.projectFolder + "/Files/" + name; }
};

TEST_F(BlueprintFileTest, WrittenAndReadBackKeepsTheGraph) {
    // Positive ids are read as they stand, so the order, the gaps and the repeated 3 survive, as
    // do negative and very large coordinates.
    state.blueprintNodes = {{7, "Print String", -20, 400}, {3, "Event BeginPlay", 130, 120},
                            {3, "Vetev \xC4\x8D", 2000000000, -2000000000}, {12, "Branch", 0, 0}};
    ASSERT_TRUE(writeBlueprintFile(state, file("Flow.blueprint")));
    const std::string bytes = readBytes(file("Flow.blueprint"));
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("NODE\t7\tPrint String\t-20\t400\r\n"), std::string::npos);

    std::vector<BlueprintNode> read;
    ASSERT_TRUE(readBlueprintFile(file("Flow.blueprint"), read));
    EXPECT_EQ(read, state.blueprintNodes);
}

TEST_F(BlueprintFileTest, AFileThatCannotBeReadLeavesTheNodes) {
    std::vector<BlueprintNode> nodes{{4, "kept", 1, 1}};
    // A folder with a blueprint's name: the path exists, yet there is nothing to read as a file.
    makeFolder("Game/Files/Folder.blueprint");
    for (const std::string& path : {file("Missing.blueprint"), file("Folder.blueprint")}) {
        EXPECT_FALSE(readBlueprintFile(path, nodes)) << path;
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].title, "kept");
    }
}

TEST_F(BlueprintFileTest, WritesOnlyInsideTheProject) {
    state.blueprintNodes = kDefault;
    EXPECT_FALSE(writeBlueprintFile(state, ""));
    EXPECT_FALSE(writeBlueprintFile(state, path("Elsewhere.blueprint")));
    EXPECT_FALSE(std::filesystem::exists(path("Elsewhere.blueprint")));
    // A link inside the project that leads out of it is not followed.
    std::filesystem::create_symlink(path("Elsewhere.blueprint"), file("Link.blueprint"));
    // The link's own path lies in Files and its target does not exist, so a check of the path's
    // text alone would accept it and the write would create the target.
    EXPECT_FALSE(writeBlueprintFile(state, file("Link.blueprint")));
    EXPECT_FALSE(std::filesystem::exists(path("Elsewhere.blueprint")));
}

}  // namespace
