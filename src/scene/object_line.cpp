#include "scene/object_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "assets/textures.h"
#include "core/paths.h"
#include "scene/mesh_source.h"

namespace {

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Base-10 leading integer with optional white space and sign, saturated to
// the int64 range halves so that no digit string can overflow. False when no
// digit starts the text.
bool leadingInteger(const std::string& text, int64_t& out) {
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t(1) << 40);
    out = negative ? -value : value;
    return true;
}

void appendInt(std::string& out, int64_t value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    out.append(buffer, end);
}

struct LineWriter {
    std::string& out;
    void text(const std::string& t) {
        out += '\t';
        out += t;
    }
    void number(float v) {
        out += '\t';
        appendFloatField(out, v);
    }
    void vec(const Vec3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    void integer(int64_t v) {
        out += '\t';
        appendInt(out, v);
    }
    void flag(bool b) { out += b ? "\t1" : "\t0"; }
};

// Stored paths are relative to the project folder; an empty path stays empty.
std::string storedPath(const EditorState& state, const std::string& path) {
    return path.empty() ? std::string() : sanitizeField(relativePath(path, state.projectFolder));
}

// A stored path back in memory: joined to the project folder, except a full
// path (written for a file outside the project), which is taken as it stands.
std::string loadedPath(const EditorState& state, const std::string& stored) {
    if (!stored.empty() && stored[0] == '/') return stored;
    return resolveInFolder(state.projectFolder, stored);
}

float clampField(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

}  // namespace

void appendFloatField(std::string& out, float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error == std::errc()) out.append(buffer, end);
    else out += "0.000000";  // only a float beyond 1e57 could get here; never finite-written
}

std::string sanitizeField(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

std::vector<std::string> splitFields(const std::string& line, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(line.substr(start));
            return pieces;
        }
        pieces.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

int parseIntField(const std::string& text, int fallback) {
    int64_t value = 0;
    if (!leadingInteger(text, value)) return fallback;
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

float parseFloatField(const std::string& text, float fallback) {
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) ++at;
    // from_chars takes a minus sign but no plus sign; the C conversion takes both.
    if (at < text.size() && text[at] == '+') {
        ++at;
        if (at < text.size() && text[at] == '-') return fallback;
    }
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    (void)end;
    // Out of range and non-finite values take the default: no field of the
    // record has a meaning for infinity or NaN.
    if (error != std::errc() || !std::isfinite(value)) return fallback;
    return value;
}

std::string formatObjectLine(const EditorState& state, const SceneObject& o) {
    std::string out = "O";
    out.reserve(512);
    LineWriter w{out};
    w.text(sanitizeField(o.name));
    w.vec(o.position);
    w.vec(o.rotation);
    w.vec(o.scale);
    // A model path may hold a tab or a line break (legal in Linux file names);
    // sanitized, it can no longer split the line and shift every later field.
    w.text(sanitizeField(meshSourceName(state, o)));
    w.flag(o.hasAnimation);
    w.integer(o.parentIndex);
    w.flag(o.isEntity);
    w.flag(o.isCamera);
    w.flag(o.isLight);
    w.flag(o.hasShape);
    w.flag(o.hasColorScript);
    w.flag(o.transformExpanded);
    w.flag(o.shapeExpanded);
    w.flag(o.colorScriptExpanded);
    w.flag(o.animationExpanded);
    w.integer(o.animationType);
    w.number(o.animationSpeed);
    w.integer(int64_t(o.scripts.size()));
    w.integer(int64_t(o.color));
    w.number(o.matte);
    w.number(o.gloss);
    w.flag(o.colorWheelOpen);
    std::string scripts;
    for (size_t i = 0; i < o.scripts.size(); ++i) {
        if (i > 0) scripts += ';';
        scripts += sanitizeField(o.scripts[i]);
    }
    w.text(scripts);
    w.flag(o.hasCollision);
    w.flag(o.hasGravitation);
    w.flag(o.collisionExpanded);
    w.flag(o.gravitationExpanded);
    w.number(o.gravityVelocity);
    w.number(o.gravityStrength);
    w.flag(o.hasTexture);
    w.flag(o.textureExpanded);
    w.flag(o.textureRepeat);
    std::string texture = o.texturePath;
    if (texture.empty() && o.textureIndex >= 0 && size_t(o.textureIndex) < state.textures.size())
        texture = state.textures[size_t(o.textureIndex)].sourcePath;
    w.text(storedPath(state, texture));
    w.flag(o.hasRigidbody);
    w.flag(o.rigidbodyExpanded);
    w.number(o.mass);
    w.number(o.drag);
    w.vec(o.velocity);
    w.flag(o.active);
    w.text(sanitizeField(o.collectTargetName));
    w.text(storedPath(state, o.collectPrefabPath));
    w.text(storedPath(state, o.sourcePrefabPath));
    w.text(storedPath(state, o.spawnerPrefabPath));
    w.flag(o.cameraExpanded);
    w.flag(o.backgroundWheelOpen);
    w.integer(int64_t(o.backgroundColor));
    w.number(o.backgroundBrightness);
    w.flag(o.isText);
    w.flag(o.textExpanded);
    w.text(sanitizeField(o.text));
    w.number(o.textSize);
    return out;
}

void writeObjectLine(const EditorState& state, std::string& out, const SceneObject& object) {
    out += formatObjectLine(state, object);
    out += "\r\n";
}

void writeObjectLine(const EditorState& state, std::vector<std::string>& lines, const SceneObject& object) {
    lines.push_back(formatObjectLine(state, object));
}

bool parseObjectLine(EditorState& state, const std::vector<std::string>& f, SceneObject& object) {
    const size_t n = f.size();
    if (n < size_t(kObjectLineMinFields) || f[0] != "O") return false;

    SceneObject o;
    auto number = [&](size_t i, float fallback) { return parseFloatField(f[i], fallback); };
    auto integer = [&](size_t i, int fallback) { return parseIntField(f[i], fallback); };
    auto flag = [&](size_t i, bool fallback) { return parseIntField(f[i], fallback ? 1 : 0) != 0; };
    // Colours are 24-bit; whatever a hand-edited file holds in the top byte
    // (a negative number, say) is dropped.
    auto colour = [&](size_t i, PackedColor fallback) {
        int64_t value = 0;
        return leadingInteger(f[i], value) ? PackedColor(uint64_t(value) & 0xFFFFFFu) : fallback;
    };
    // "only when n+": the field exists on lines of at least n fields.
    auto has = [&](size_t needed) { return n >= needed; };

    o.name = f[1];
    o.position = {number(2, 0), number(3, 0), number(4, 0)};
    o.rotation = {number(5, 0), number(6, 0), number(7, 0)};
    o.scale = {number(8, 1), number(9, 1), number(10, 1)};
    o.meshIndex = parseMeshSource(state, f[11]);
    o.hasAnimation = flag(12, false);
    o.parentIndex = integer(13, -1);
    o.isEntity = flag(14, false);
    o.isCamera = flag(15, false);
    o.isLight = flag(16, false);
    o.hasShape = flag(17, true);
    o.hasColorScript = flag(18, false);
    o.transformExpanded = flag(19, true);
    o.shapeExpanded = flag(20, true);
    o.colorScriptExpanded = flag(21, true);
    o.animationExpanded = flag(22, true);
    o.animationType = integer(23, kAnimationRotation);
    o.animationSpeed = number(24, 1.0f);
    o.color = colour(26, kDefaultObjectColor);
    o.matte = clampField(number(27, 0.72f), 0.0f, 1.0f);
    o.gloss = clampField(number(28, 0.18f), 0.0f, 1.0f);
    o.colorWheelOpen = flag(29, false);
    if (has(31) && !f[30].empty()) o.scripts = splitFields(f[30], ';');
    if (has(32)) o.hasCollision = flag(31, false);
    if (has(33)) o.hasGravitation = flag(32, false);
    if (has(34)) o.collisionExpanded = flag(33, true);
    if (has(35)) o.gravitationExpanded = flag(34, true);
    if (has(36)) o.gravityVelocity = number(35, 0.0f);
    if (has(37)) o.gravityStrength = number(36, 9.8f);
    if (has(38)) o.hasTexture = flag(37, false);
    if (has(39)) o.textureExpanded = flag(38, true);
    if (has(40)) o.textureRepeat = flag(39, false);
    if (has(41) && !f[40].empty()) {
        o.texturePath = loadedPath(state, f[40]);
        o.textureIndex = loadTexture(state, o.texturePath);
        if (o.textureIndex < 0) o.hasTexture = false;
    }
    if (has(42)) o.hasRigidbody = flag(41, false);
    if (has(43)) o.rigidbodyExpanded = flag(42, true);
    if (has(44)) o.mass = std::max(number(43, 1.0f), 0.1f);
    if (has(45)) o.drag = clampField(number(44, 0.05f), 0.0f, 5.0f);
    if (has(48)) o.velocity = {number(45, 0), number(46, 0), number(47, 0)};
    if (has(49)) o.active = flag(48, true);
    if (has(50)) o.collectTargetName = f[49];
    if (has(53)) {
        if (!f[50].empty()) o.collectPrefabPath = loadedPath(state, f[50]);
        if (!f[51].empty()) o.sourcePrefabPath = loadedPath(state, f[51]);
        if (!f[52].empty()) o.spawnerPrefabPath = loadedPath(state, f[52]);
    } else {
        // Older lines had no CollectOnTouch prefab: 50 and 51 are the next two.
        if (has(51) && !f[50].empty()) o.sourcePrefabPath = loadedPath(state, f[50]);
        if (has(52) && !f[51].empty()) o.spawnerPrefabPath = loadedPath(state, f[51]);
    }
    if (has(54)) o.cameraExpanded = flag(53, true);
    if (has(55)) o.backgroundWheelOpen = flag(54, false);
    if (has(56)) o.backgroundColor = colour(55, kDefaultBackgroundColor);
    if (has(57)) o.backgroundBrightness = clampField(number(56, 1.0f), 0.0f, 1.0f);
    if (has(58)) o.isText = flag(57, false);
    if (has(59)) o.textExpanded = flag(58, true);
    if (has(60)) o.text = f[59];
    if (has(61)) o.textSize = clampField(number(60, 18.0f), 4.0f, 180.0f);

    if (o.isText) {
        o.meshIndex = -1;
        o.hasShape = false;
    }
    if (o.hasRigidbody) o.hasCollision = true;
    if (n < 32 && (o.meshIndex == kMeshGround || o.name == "Ground" || o.name.rfind("Platform", 0) == 0))
        o.hasCollision = true;
    o.scriptCount = int(o.scripts.size());

    object = std::move(o);
    return true;
}
