#include "assets/obj_loader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/asset_budget.h"
#include "core/paths.h"
#include "core/reader_guard.h"
#include "core/text_file.h"
#include "platform/platform.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One "%f" conversion: white space, an optional sign, then a decimal or
// exponent number in the C locale. Advances at past the number. Non-finite
// values are refused: a vertex at infinity would poison the bounding box.
bool scanFloat(std::string_view text, size_t& at, float& out) {
    while (at < text.size() && isBlank(text[at])) ++at;
    size_t start = at;
    if (start < text.size() && text[start] == '+') {
        ++start;
        if (start < text.size() && text[start] == '-') return false;
    }
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return false;
    at = size_t(end - text.data());
    out = value;
    return true;
}

// atoi of the token's leading integer, saturated instead of overflowing; any
// value past the int range is as useless as an index as INT_MAX is.
int64_t leadingInteger(std::string_view token) {
    size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';
    int64_t value = 0;
    for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (token[at] - '0'), int64_t(1) << 40);
    return negative ? -value : value;
}

struct ObjParser {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<MeshFace> faces;
    std::vector<int> corners;      // reused for every face line
    bool overflow = false;

    void line(std::string_view piece) {
        // The C reader saw a NUL as the end of the line.
        piece = piece.substr(0, piece.find('\0'));
        if (piece.size() < 2 || piece[1] != ' ') return;
        if (piece[0] == 'v') vertex(piece.substr(2));
        else if (piece[0] == 'f') face(piece.substr(2));
    }

    void vertex(std::string_view rest) {
        float xyz[3];
        size_t at = 0;
        for (float& v : xyz)
            if (!scanFloat(rest, at, v)) return;
        if (positions.size() / 3 >= kObjMaxVertices) {
            overflow = true;
            return;
        }
        positions.insert(positions.end(), xyz, xyz + 3);
    }

    void face(std::string_view rest) {
        const int64_t n = int64_t(positions.size() / 3);
        corners.clear();
        size_t at = 0;
        while (at < rest.size()) {
            while (at < rest.size() && isBlank(rest[at])) ++at;
            const size_t start = at;
            while (at < rest.size() && !isBlank(rest[at])) ++at;
            if (at == start) break;
            const int64_t k = leadingInteger(rest.substr(start, at - start));
            const int64_t index = k > 0 ? k - 1 : k < 0 ? n + k : -1;
            if (index >= 0 && index < n) corners.push_back(int(index));
        }
        for (size_t j = 1; j + 1 < corners.size(); ++j) {
            if (faces.size() + 2 > kObjMaxFaces) {
                overflow = true;
                return;
            }
            faces.push_back({corners[0], corners[j], corners[j + 1]});
            faces.push_back({corners[0], corners[j + 1], corners[j]});
        }
    }

    // Centres the box of every vertex on the origin and scales its longest
    // side to 2, computing in T. False when a result is not finite.
    template <typename T>
    bool placeVertices(Mesh& mesh) const {
        T lo[3], hi[3];
        for (int a = 0; a < 3; ++a) lo[a] = hi[a] = T(positions[size_t(a)]);
        for (size_t i = 0; i < positions.size(); i += 3)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], T(positions[i + size_t(a)]));
                hi[a] = std::max(hi[a], T(positions[i + size_t(a)]));
            }
        T centre[3], size = T(0.001);
        for (int a = 0; a < 3; ++a) {
            centre[a] = (lo[a] + hi[a]) * T(0.5);
            size = std::max(size, T(hi[a] - lo[a]));
        }
        const T k = T(2) / size;
        bool finite = std::isfinite(size) && std::isfinite(k);
        for (int a = 0; a < 3; ++a) finite = finite && std::isfinite(centre[a]);
        for (size_t i = 0; i < positions.size(); i += 3) {
            MeshVertex v;
            v.x = float((T(positions[i]) - centre[0]) * k);
            v.y = float((T(positions[i + 1]) - centre[1]) * k);
            v.z = float((T(positions[i + 2]) - centre[2]) * k);
            v.color = kObjVertexColor;
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            mesh.vertices.push_back(v);
        }
        return finite;
    }

    bool finish(Mesh& out) {
        if (overflow || positions.empty() || faces.empty()) return false;
        Mesh mesh;
        mesh.vertices.reserve(positions.size() / 3);
        // Centre, scale and (x - c) * k in single precision, so every
        // coordinate is the float the rule gives. Only when that overflows
        // (extents of finite floats beyond the float range) the same rule runs
        // in double, which keeps such a model finite.
        if (!placeVertices<float>(mesh)) {
            mesh.vertices.clear();
            placeVertices<double>(mesh);
        }
        mesh.faces = std::move(faces);
        out = std::move(mesh);
        return true;
    }
};

// Cuts a stream of bytes into the pieces a 1024-byte fgets buffer returns: up
// to and including a line feed, or kObjLinePiece bytes, whichever comes first.
struct PieceCutter {
    std::string pending;

    template <typename Sink>
    void feed(std::string_view bytes, Sink&& sink) {
        while (!bytes.empty()) {
            const size_t room = kObjLinePiece - pending.size();
            const size_t lf = bytes.substr(0, room).find('\n');
            const size_t take = lf == std::string_view::npos ? std::min(room, bytes.size()) : lf + 1;
            if (pending.empty() && (lf != std::string_view::npos || take == kObjLinePiece)) {
                sink(bytes.substr(0, take));  // whole piece inside the chunk: no copy
            } else {
                pending.append(bytes.substr(0, take));
                if (lf != std::string_view::npos || pending.size() == kObjLinePiece) {
                    sink(std::string_view(pending));
                    pending.clear();
                }
            }
            bytes.remove_prefix(take);
        }
    }

    template <typename Sink>
    void end(Sink&& sink) {
        if (!pending.empty()) sink(std::string_view(pending));
        pending.clear();
    }
};

}  // namespace

bool parseObjText(std::string_view bytes, Mesh& out) {
    ObjParser parser;
    PieceCutter cutter;
    auto sink = [&](std::string_view piece) { parser.line(piece); };
    cutter.feed(bytes, sink);
    cutter.end(sink);
    return parser.finish(out);
}

bool readObjFile(const std::string& path, Mesh& out) {
    // Only a regular file of at most kModelFileBudget bytes: a path in a
    // scene file may name a device or a pipe (/dev/zero, a FIFO) that would
    // never end, or a sparse file of many gigabytes.
    ObjParser parser;
    PieceCutter cutter;
    auto sink = [&](std::string_view piece) { parser.line(piece); };
    const bool read = platformReadFileChunks(path, kModelFileBudget, [&](std::string_view chunk) {
        cutter.feed(chunk, sink);
        return !parser.overflow;
    });
    if (!read) return false;
    return readWithoutThrowing([&] {
        cutter.end(sink);
        return parser.finish(out);
    });
}

FileEntry modelEntryForPath(const std::string& path) {
    FileEntry entry;
    entry.path = path;
    entry.name = fileNameOf(path);
    entry.folder = parentPath(path);
    entry.kind = kFileModel;
    return entry;
}

int loadModelMesh(EditorState& state, const FileEntry& entry) {
    const std::string wanted = fullPath(entry.path);
    for (size_t i = 0; i < state.meshSources.size() && i < state.meshes.size(); ++i)
        if (!state.meshSources[i].empty() && fullPath(state.meshSources[i]) == wanted) return int(i);

    Mesh mesh;
    if (!readObjFile(entry.path, mesh) ||
        !fitsAssetBudget(state, mesh.vertices.size() * sizeof(MeshVertex) + mesh.faces.size() * sizeof(MeshFace))) {
        setStatus(state, "OBJ model se nepodarilo nacist.");
        return -1;
    }
    // The three lists stay in step even if a caller let them drift.
    const size_t count = state.meshes.size();
    state.meshNames.resize(count);
    state.meshSources.resize(count);
    state.meshes.push_back(std::move(mesh));
    state.meshNames.push_back(stemOf(entry.name));
    state.meshSources.push_back(entry.path);
    return int(count);
}
