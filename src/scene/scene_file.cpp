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
    const std::vector<std::string_view> lines = linePieceViews(bytes, kSceneLinePiece);
    // Only "O" and a tab can begin an object line (field 0 is exactly "O").
    auto mayBeObject = [](std::string_view line) { return line.size() >= 2 && line[0] == 'O' && line[1] == '\t'; };
    // Room for every line that can be an object line of 30 fields or more:
    // never more than the objects such lines would give.
    out.reserve(out.size() + size_t(std::count_if(lines.begin(), lines.end(), [&](std::string_view line) {
                    return line.size() >= size_t(kObjectLineMinFields) && mayBeObject(line);
                })));
    std::vector<std::string_view> fields;
    ParsedObjectLine parsed;
    for (const std::string_view line : lines) {
        if (!mayBeObject(line)) continue;  // cheap skip of headers and project lines
        splitFieldViews(line, '\t', fields);
        if (!parseObjectFields(fields, state.projectFolder, parsed)) continue;
        loadObjectLineFiles(state, parsed);
        out.push_back(std::move(parsed.object));
    }
}

std::string objectFileBytes(const EditorState& state, std::initializer_list<std::string_view> header,
                            const std::vector<SceneObject>& objects) {
    std::string bytes(kTextFileMark);
    bytes.reserve(bytes.size() + 64 * header.size() + 384 * objects.size());
    for (const std::string_view line : header) appendTextLine(bytes, line);
    for (const SceneObject& object : objects) writeObjectLine(state, bytes, object);
    return bytes;
}

std::string sceneFileBytes(const EditorState& state) { return objectFileBytes(state, {kSceneHeader}, state.objects); }

bool writeSceneFile(const EditorState& state, const std::string& path, const std::string& within) {
    const std::string folder = parentPath(path);
    if (!folder.empty() && !ensureFolderWithin(within, folder)) return false;
    return writeFileWithin(within, path, sceneFileBytes(state));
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
