#include "scene/scene_file.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>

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

// Only "O" and a tab can begin an object line (field 0 is exactly "O").
bool mayBeObjectLine(std::string_view line) { return line.size() >= 2 && line[0] == 'O' && line[1] == '\t'; }

// Parses the object lines among the lines of bytes into parsed, without
// touching the state.
void parseObjectLinesOf(std::string_view bytes, const std::string& projectFolder,
                        std::vector<ParsedObjectLine>& parsed) {
    std::vector<std::string_view> lines;
    appendLinePieces(bytes, kSceneLinePiece, lines);
    // Room for every line that can be an object line of 30 fields or more:
    // never more than the objects such lines would give.
    parsed.reserve(size_t(std::count_if(lines.begin(), lines.end(), [](std::string_view line) {
        return line.size() >= size_t(kObjectLineMinFields) && mayBeObjectLine(line);
    })));
    std::string_view fields[kObjectLineFields];
    ParsedObjectLine line;
    for (const std::string_view text : lines) {
        if (!mayBeObjectLine(text)) continue;  // cheap skip of headers and project lines
        const size_t count = splitFieldViews(text, '\t', fields, std::size(fields));
        if (parseObjectFields(fields, count, projectFolder, line)) parsed.push_back(std::move(line));
    }
}

}  // namespace

void parseObjectLines(EditorState& state, std::string_view bytes, std::vector<SceneObject>& out) {
    bytes = withoutTextFileMark(bytes);
    // Parsing reads only the lines and the project folder, so the parts of a
    // large file are parsed at once; the models and textures the lines name
    // are then loaded on this thread in file order, which gives every object,
    // mesh and texture the index a line-by-line reading gives it.
    const size_t parts = std::clamp<size_t>(bytes.size() / kBytesPerPart, 1, size_t(renderThreadCount()));
    std::vector<std::vector<ParsedObjectLine>> parsed(parts);
    std::atomic<bool> outOfMemory{false};
    runRenderTasks(int(parts), [&](int part) {
        if (!readWithoutThrowing([&] {
                parseObjectLinesOf(linesPart(bytes, size_t(part), parts), state.projectFolder, parsed[size_t(part)]);
                return true;
            }))
            outOfMemory = true;
    });
    // A part's failure is the reader's: its caller turns it into its own.
    if (outOfMemory) throw std::bad_alloc();
    size_t total = out.size();
    for (const std::vector<ParsedObjectLine>& part : parsed) total += part.size();
    out.reserve(total);
    for (std::vector<ParsedObjectLine>& part : parsed) {
        for (ParsedObjectLine& line : part) {
            loadObjectLineFiles(state, line);
            out.push_back(std::move(line.object));
        }
        part = {};  // freed as soon as it is taken over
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
