/*
 * Turns a node graph into tab-separated lines and back, and moves that text to or from disk.
 * Reading goes from bytes to line pieces, fields and nodes. Writing builds the complete list of
 * lines before handing it to the project writer in one call. Both disk functions run their work
 * inside readWithoutThrowing and report the outcome as a bool.
 */
#include "blueprint/blueprint_file.h"

#include "core/project_io.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "scene/object_line.h"

namespace {

// The reader's line buffer: a longer line arrives as several pieces.
constexpr size_t kBlueprintLinePiece = 2047;

std::string titleForWriting(const std::string& title) {
    std::string out = title;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

std::vector<BlueprintNode> defaultBlueprintGraph() {
    return {BlueprintNode{1, "Event BeginPlay", 130, 120}, BlueprintNode{2, "Print String", 430, 120}};
}

std::vector<BlueprintNode> parseBlueprintNodes(std::string_view bytes) {
    std::vector<BlueprintNode> nodes;
    for (const std::string& line : splitLinePieces(bytes, kBlueprintLinePiece)) {
        const std::vector<std::string> f = splitFields(line, '\t');
        // The size test comes first so that f[0] to f[4] exist; fields past the fifth are ignored.
        if (f.size() < 5 || f[0] != "NODE") continue;
        BlueprintNode node;
        node.id = parseIntField(f[1], 0);
        node.title = f[2].empty() ? "Node" : f[2];
        node.x = parseIntField(f[3], 0);
        node.y = parseIntField(f[4], 0);
        // Runs before push_back, so size() counts the earlier nodes: a third node whose id reads
        // as 0 gets id 3.
        if (node.id < 1) node.id = int(nodes.size()) + 1;
        nodes.push_back(std::move(node));
    }
    if (nodes.empty()) nodes = defaultBlueprintGraph();
    return nodes;
}

std::vector<std::string> blueprintFileLines(const std::vector<BlueprintNode>& nodes) {
    std::vector<std::string> lines;
    lines.reserve(nodes.size() + 1);
    lines.emplace_back(kBlueprintHeader);
    for (const BlueprintNode& n : nodes)
        lines.push_back("NODE\t" + std::to_string(n.id) + "\t" + titleForWriting(n.title) + "\t" +
                        std::to_string(n.x) + "\t" + std::to_string(n.y));
    return lines;
}

bool readBlueprintFile(const std::string& path, std::vector<BlueprintNode>& nodes) {
    return readWithoutThrowing([&] {
        std::string bytes;
        if (!readFileBytes(path, bytes, kTextFileBudget)) return false;
        // Assigned only after the read succeeded, which keeps the caller's list intact on failure.
        nodes = parseBlueprintNodes(bytes);
        return true;
    });
}

bool writeBlueprintFile(const EditorState& state, const std::string& path) {
    if (path.empty()) return false;
    return readWithoutThrowing(
        [&] { return writeTextFileWithin(state.projectFolder, path, blueprintFileLines(state.blueprintNodes)); });
}
