#include "scene/scene_file.h"

#include <algorithm>
#include <filesystem>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "render/thread_pool.h"
#include "scene/object_line.h"
#include "scene/templates.h"

bool readObjectFileBytes(const std::string& path, std::string& bytes) {
    // Only a regular file within the budget: a path stored in a scene (a
    // spawner's prefab, say) may name a device or a pipe that never ends.
    return readFileBytes(path, bytes, kTextFileBudget);
}

std::vector<std::string> sceneFileLines(std::string_view bytes) { return splitLinePieces(bytes, kSceneLinePiece); }

namespace {

// Files up to this size are parsed on the calling thread alone; larger ones
// in as many parts of at least this size as there are render threads.
constexpr size_t kBytesPerPart = size_t(256) << 10;
// The same for writing: up to this many objects on the calling thread alone.
constexpr size_t kObjectsPerPart = 1024;
// What an object line usually takes, to make room for many at once.
constexpr size_t kLineBytesGuess = 384;

// Part `part` of `parts` of the bytes, cut just after line ends, so that every
// line lies in exactly one part and the parts in order hold every line.
std::string_view linesPart(std::string_view bytes, size_t part, size_t parts) {
    auto cut = [&](size_t k) {
        if (k == 0) return size_t(0);
        if (k == parts) return bytes.size();
        const size_t lf = bytes.find('\n', bytes.size() / parts * k);
        return lf == std::string_view::npos ? bytes.size() : lf + 1;
    };
    const size_t begin = cut(part);
    return bytes.substr(begin, cut(part + 1) - begin);
}

// The lines of bytes that are object lines: "O" and a tab begin them (field
// 0 is exactly "O") and they hold at least 30 fields. Only these get a place
// among the objects.
std::vector<std::string_view> objectLinesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    appendLinePieces(bytes, kSceneLinePiece, lines);
    std::erase_if(lines, [](std::string_view line) {
        return line.size() < size_t(kObjectLineMinFields) || line[0] != 'O' || line[1] != '\t' ||
               countFields(line, '\t', kObjectLineMinFields) < size_t(kObjectLineMinFields);
    });
    return lines;
}

}  // namespace

void parseObjectLines(EditorState& state, std::string_view bytes, std::vector<SceneObject>& out) {
    bytes = withoutTextFileMark(bytes);
    // Parsing reads only the lines and the project folder, so the parts of a
    // large file are parsed at once, every object straight into its place;
    // the models and textures the lines name are then loaded on this thread
    // in file order, which gives every object, mesh and texture the index a
    // line-by-line reading gives it.
    const size_t parts = std::clamp<size_t>(bytes.size() / kBytesPerPart, 1, size_t(fileThreadCount()));
    std::vector<std::vector<std::string_view>> lines(parts);
    runRenderTasksRethrowing(int(parts), [&](int part) {
        lines[size_t(part)] = objectLinesOf(linesPart(bytes, size_t(part), parts));
    });
    std::vector<size_t> first(parts + 1, out.size());  // where each part's objects go
    for (size_t part = 0; part < parts; ++part) first[part + 1] = first[part] + lines[part].size();
    out.resize(first[parts]);
    std::vector<char> parsed(first[parts], 0);
    std::vector<std::vector<std::pair<size_t, ObjectLineModel>>> models(parts);
    runRenderTasksRethrowing(int(parts), [&](int index) {
        const size_t part = size_t(index);
        std::string_view fields[kObjectLineFields];
        ObjectLineModel model;
        for (size_t k = 0, at = first[part]; k < lines[part].size(); ++k, ++at) {
            const size_t count = splitFieldViews(lines[part][k], '\t', fields, std::size(fields));
            parsed[at] = parseObjectFields(fields, count, state.projectFolder, out[at], model);
            if (parsed[at] && model.pending) models[part].emplace_back(at, std::move(model));
        }
    });
    // In file order: the loads, and the objects closed up over any line the
    // parser refused (it refuses none of the lines chosen above, whose test
    // is its own, but a refused line must never leave an object behind).
    size_t kept = first[0];
    for (size_t part = 0; part < parts; ++part) {
        auto model = models[part].begin();
        for (size_t at = first[part]; at < first[part + 1]; ++at) {
            if (!parsed[at]) continue;
            const bool hasModel = model != models[part].end() && model->first == at;
            if (hasModel || !out[at].texturePath.empty())
                loadObjectLineFiles(state, out[at], hasModel ? model->second : ObjectLineModel());
            if (hasModel) ++model;
            if (kept != at) out[kept] = std::move(out[at]);
            ++kept;
        }
    }
    out.resize(kept);
}

std::string objectFileBytes(const EditorState& state, std::initializer_list<std::string_view> header,
                            const std::vector<SceneObject>& objects, LineWriters writers) {
    std::string bytes(kTextFileMark);
    bytes.reserve(bytes.size() + 64 * header.size() + kLineBytesGuess * objects.size());
    for (const std::string_view line : header) appendTextLine(bytes, line);
    // Many objects are written in parts at once, the first straight after
    // the header, the others into texts of their own appended in order.
    const size_t threads = writers == LineWriters::RenderThreads ? size_t(fileThreadCount()) : 1;
    const size_t parts = std::clamp<size_t>(objects.size() / kObjectsPerPart, 1, threads);
    std::vector<std::string> text(parts);
    runRenderTasksRethrowing(int(parts), [&](int index) {
        const size_t part = size_t(index);
        const size_t begin = objects.size() * part / parts, end = objects.size() * (part + 1) / parts;
        if (part > 0) text[part].reserve(kLineBytesGuess * (end - begin));
        std::string& out = part == 0 ? bytes : text[part];
        for (size_t i = begin; i < end; ++i) writeObjectLine(state, out, objects[i]);
    });
    size_t total = bytes.size();
    for (size_t part = 1; part < parts; ++part) total += text[part].size();
    bytes.reserve(total);
    for (size_t part = 1; part < parts; ++part) bytes += text[part];
    return bytes;
}

std::string sceneFileBytes(const EditorState& state, LineWriters writers) {
    return objectFileBytes(state, {kSceneHeader}, state.objects, writers);
}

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
