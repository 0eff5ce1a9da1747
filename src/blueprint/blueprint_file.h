// Blueprint files (.blueprint): a node graph as text. The header line
// "VIZORUROVO_BLUEPRINT\t1", then one "NODE\tid\ttitle\tx\ty" line per node in
// list order; every node leads to the next one in the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/blueprint_node.h"
#include "core/editor_state.h"

constexpr const char* kBlueprintHeader = "VIZORUROVO_BLUEPRINT\t1";

// What a graph with no node line at all shows: an empty file is not an
// empty graph.
std::vector<BlueprintNode> defaultBlueprintGraph();

// The nodes of a blueprint file's bytes. Lines are read in pieces of at most
// 2047 code points; a line is a node when it has at least five tab-separated
// fields and the first is exactly "NODE" (every other line, the header
// included, is skipped). An id below 1 becomes the count read so far plus 1;
// an empty title reads as "Node". No node line gives the default graph.
std::vector<BlueprintNode> parseBlueprintNodes(std::string_view bytes);

// The lines written for a graph: the header, then one line per node with
// every tab, CR and LF of its title turned into a space, so each node line
// has exactly five fields.
std::vector<std::string> blueprintFileLines(const std::vector<BlueprintNode>& nodes);

// Replaces nodes with the file's graph. False, with nodes unchanged, when
// the file cannot be read at all (missing, not a regular file, past the
// readers' budget): an editor that showed the default graph for such a file
// would replace it with that graph on its next save.
bool readBlueprintFile(const std::string& path, std::vector<BlueprintNode>& nodes);

// Writes state.blueprintNodes to path, safely and only within the project
// folder. False for an empty path or when the write fails (the old file then
// stays as it was).
bool writeBlueprintFile(const EditorState& state, const std::string& path);
