#include "scene/scene_file.h"

#include <algorithm>
#include <filesystem>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "scene/object_line.h"
#include "scene/templates.h"

bool readObjectFileBytes(const std::string& path, std::string& bytes) {
    // Only a regular file within the budget: a path stored in a scene (a
    // spawner's prefab, say) may name a device or a pipe that never ends.
    return readFileBytes(path, bytes, kTextFileBudget);
}

std::vector<std::string> sceneFileLines(std::string_view bytes) { return splitLinePieces(bytes, kSceneLinePiece); }

void parseObjectLines(EditorState& state, std::string_view bytes, std::vector<SceneObject>& out) {
    for (const std::string& line : sceneFileLines(bytes)) {
        if (line.empty() || line[0] != 'O') continue;  // cheap skip of headers and project lines
        SceneObject object;
        if (parseObjectLine(state, splitFields(line, '\t'), object)) out.push_back(std::move(object));
    }
}

bool writeSceneFile(const EditorState& state, const std::string& path, const std::string& within) {
    const std::string folder = parentPath(path);
    if (!folder.empty() && !ensureFolderWithin(within, folder)) return false;
    return writeTextFileWithin(within, path, sceneLinesOf(state));
}

std::vector<std::string> sceneLinesOf(const EditorState& state) {
    std::vector<std::string> lines;
    lines.reserve(state.objects.size() + 1);
    lines.emplace_back(kSceneHeader);
    for (const SceneObject& object : state.objects) writeObjectLine(state, lines, object);
    return lines;
}

bool readSceneFile(EditorState& state, const std::string& path) {
    std::string bytes;
    return readObjectFileBytes(path, bytes) && readSceneBytes(state, bytes);
}

bool readSceneBytes(EditorState& state, std::string_view bytes) {
    std::vector<SceneObject> objects;
    resetToTemplate(state, SceneTemplate::Basic);
    state.objects.clear();
    if (!readWithoutThrowing([&] {
            parseObjectLines(state, bytes, objects);
            return true;
        })) {
        // Out of memory half way: the template stands, as for a file
        // without objects, and the caller reports the failure.
        resetToTemplate(state, SceneTemplate::Basic);
        return false;
    }
    if (objects.empty()) {
        resetToTemplate(state, SceneTemplate::Basic);
    } else {
        state.objects = std::move(objects);
    }
    const int last = int(state.objects.size()) - 1;
    state.selectedObject = std::clamp(state.selectedObject, 0, std::max(last, 0));
    return true;
}
