#include "scene/object_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "assets/obj_loader.h"
#include "assets/textures.h"
#include "core/paths.h"
#include "scene/mesh_source.h"

namespace {

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes are looked at eight at a time where the first byte of a word is its
// least significant.
constexpr bool kWordsAtOnce = std::endian::native == std::endian::little;

// Base-10 leading integer with optional white space and sign, saturated to
// the int64 range halves so that no digit string can overflow. False when no
// digit starts the text.
bool leadingInteger(std::string_view text, int64_t& out) {
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at >= text.size() || !isDigit(text[at])) return false;
    int64_t value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t(1) << 40);
    out = negative ? -value : value;
    return true;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kTenths[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                              1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};

// How far the low 29 bits of a double (the bits a float drops from its 52)
// lie from one half of them: 0 for a double exactly halfway between floats.
uint64_t distanceFromHalfway(double value) {
    const uint64_t low = std::bit_cast<uint64_t>(value) & 0x1FFFFFFFu;
    return low > 0x10000000u ? low - 0x10000000u : 0x10000000u - low;
}

// The digits of the text the writer gives every float, -?d{1,9}\.d{6},
// without the point, when the text has that form. The last whole digit, the
// point and the six decimals are read as one word of eight bytes.
bool sixDecimals(std::string_view text, uint64_t& digits) {
    const size_t n = text.size();
    if constexpr (!kWordsAtOnce) return false;
    if (n < 8 || text[n - 7] != '.') return false;
    const size_t sign = text[0] == '-' ? 1 : 0;
    const size_t lead = n - 8 - sign;  // whole digits before the last one
    if (n - 7 - sign < 1 || lead > 8) return false;
    uint64_t word;
    std::memcpy(&word, text.data() + n - 8, 8);
    word = (word & ~uint64_t(0xFF00)) | 0x3000;  // the point read as a 0
    // Every byte a digit: its high nibble 3 and its low nibble below 10.
    if (((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) !=
        0x3333333333333333ull)
        return false;
    // The eight digits as one number, the first byte the most significant.
    uint64_t v = word - 0x3030303030303030ull;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    // v is the last whole digit times 10^7 plus the decimals.
    const uint64_t last = v / 10000000u, fraction = v % 10000000u;
    uint64_t whole = 0;
    for (size_t i = sign; i < sign + lead; ++i) {
        if (!isDigit(text[i])) return false;
        whole = whole * 10 + uint64_t(text[i] - '0');
    }
    digits = (whole * 10 + last) * 1000000u + fraction;
    return true;
}

// The float of a plain decimal text, -?digits(.digits)? and nothing else, as
// the C conversion gives it (correctly rounded), worked out in doubles. With
// at most 15 digits the digits are an exact double d, and the value is d /
// 10^k. The product d * 10^-k is within 2 units of the last place of that
// value, so unless it lies within 4 units of halfway between two floats
// the float nearest it is the float nearest the value. Closer to halfway, the
// exactly rounded quotient d / 10^k decides unless it is halfway itself.
// False then, and for every other form of text.
bool plainDecimalFloat(std::string_view text, float& out) {
    const bool negative = text.starts_with('-');
    uint64_t digits = 0;
    size_t decimals = 6;
    if (!sixDecimals(text, digits)) {
        size_t at = negative ? 1 : 0;
        for (; at < text.size() && isDigit(text[at]); ++at) digits = digits * 10 + uint64_t(text[at] - '0');
        size_t count = at - (negative ? 1 : 0);
        decimals = 0;
        if (count == 0) return false;
        if (at < text.size() && text[at] == '.') {
            const size_t fraction = ++at;
            for (; at < text.size() && isDigit(text[at]); ++at) digits = digits * 10 + uint64_t(text[at] - '0');
            decimals = at - fraction;
            if (decimals == 0) return false;
            count += decimals;
        }
        if (at != text.size() || count > 15) return false;
    }
    // The value is 0 or at least 1e-15, well inside the normal floats.
    double value = double(digits) * kTenths[decimals];
    if (distanceFromHalfway(value) <= 4) {
        value = double(digits) / kPowersOfTen[decimals];
        if (distanceFromHalfway(value) == 0) return false;
    }
    const float magnitude = float(value);
    out = negative ? -magnitude : magnitude;
    return true;
}

constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

void putTwoDigits(char* at, uint32_t value) { std::memcpy(at, &kDigitPairs[2 * value], 2); }

// Room for any number the line holds: "%.6f" of -FLT_MAX is 47 characters.
constexpr size_t kNumberRoom = 64;

// Writes the "%.6f" text of value at `at` (kNumberRoom bytes of room) and
// returns its end.
char* putFloatField(char* at, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int exponent = int((bits >> 23) & 0xFFu);
    // Below 2^40 the value times 10^6 is worked out exactly in 64 bits and
    // rounded half to even, as the C conversion rounds; larger values and
    // the non-finite ones are left to the library.
    if (exponent >= 127 + 40) {
        auto [end, error] = std::to_chars(at, at + kNumberRoom, value, std::chars_format::fixed, 6);
        if (error == std::errc()) return end;
        std::memcpy(at, "0.000000", 8);  // only a float beyond 1e57 could get here; never finite-written
        return at + 8;
    }
    const uint64_t mantissa = exponent == 0 ? bits & 0x7FFFFFu : (bits & 0x7FFFFFu) | 0x800000u;
    const int shift = exponent == 0 ? 149 : 150 - exponent;  // value = mantissa / 2^shift
    uint64_t units = 0;                                      // value * 10^6, rounded
    if (shift <= 0) {
        units = (mantissa << -shift) * 1000000u;  // below 2^40 * 10^6 < 2^60
    } else if (shift < 64) {
        const uint64_t scaled = mantissa * 1000000u;  // below 2^44
        units = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1), half = uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    }  // else below 2^44 / 2^64: rounds to 0
    if (bits >> 31) *at++ = '-';  // -0.0 and tiny negatives keep their sign, as in C
    const uint64_t whole = units / 1000000u;
    uint32_t fraction = uint32_t(units % 1000000u);
    if (whole < 10) *at++ = char('0' + whole);
    else at = std::to_chars(at, at + kNumberRoom, whole).ptr;
    *at++ = '.';
    for (int pair = 2; pair >= 0; --pair) {
        putTwoDigits(at + 2 * pair, fraction % 100);
        fraction /= 100;
    }
    return at + 6;
}

// Builds one line in a small buffer of its own and hands it to out in a few
// large appends rather than one per field.
struct LineWriter {
    explicit LineWriter(std::string& target) : out(target) {}
    std::string& out;
    char buffer[1024];  // written before it is read
    size_t used = 0;

    void flush() {
        out.append(buffer, used);
        used = 0;
    }
    char* room(size_t n) {
        if (used + n > sizeof buffer) flush();
        return buffer + used;
    }
    void text(std::string_view t) {
        // A long text goes to out directly, after what is buffered.
        if (t.size() + 1 > sizeof buffer - kNumberRoom) {
            room(sizeof buffer);
            out += '\t';
            appendSanitizedField(out, t);
            return;
        }
        char* at = room(t.size() + 1);
        *at++ = '\t';
        for (const char c : t) *at++ = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        used += t.size() + 1;
    }
    void number(float v) {
        char* at = room(kNumberRoom + 1);
        *at = '\t';
        used = size_t(putFloatField(at + 1, v) - buffer);
    }
    void vec(const Vec3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    void integer(int64_t v) {
        char* at = room(kNumberRoom + 1);
        *at = '\t';
        used = size_t(std::to_chars(at + 1, at + 1 + kNumberRoom, v).ptr - buffer);
    }
    void flag(bool b) {
        char* at = room(2);
        at[0] = '\t';
        at[1] = b ? '1' : '0';
        used += 2;
    }
    void raw(std::string_view t) {
        if (t.size() > sizeof buffer) {
            flush();
            out += t;
            return;
        }
        std::memcpy(room(t.size()), t.data(), t.size());
        used += t.size();
    }
    // Stored paths are relative to the project folder; an empty path stays empty.
    void path(const EditorState& state, const std::string& p) {
        if (p.empty()) raw("\t");
        else text(relativePath(p, state.projectFolder));
    }
};

// A stored path back in memory: joined to the project folder, except a full
// path (written for a file outside the project), which is taken as it stands.
std::string loadedPath(const std::string& projectFolder, std::string_view stored) {
    if (!stored.empty() && stored[0] == '/') return std::string(stored);
    return resolveInFolder(projectFolder, std::string(stored));
}

float clampField(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

}  // namespace

void appendFloatField(std::string& out, float value) {
    char buffer[kNumberRoom];
    out.append(buffer, putFloatField(buffer, value));
}

void appendSanitizedField(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out += text;
    for (size_t i = start; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
}

std::string sanitizeField(std::string_view text) {
    std::string out;
    appendSanitizedField(out, text);
    return out;
}

namespace {

// The high bit of every byte of word that equals separator: the zero bytes of
// the word XOR a word of separators, found exactly (no carry crosses a byte).
uint64_t separatorBytes(const char* at, char separator) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    uint64_t word;
    std::memcpy(&word, at, 8);
    const uint64_t x = word ^ (0x0101010101010101ull * uint8_t(separator));
    return ~(((x & kLow7) + kLow7) | x) & kHigh;
}

// Calls cut(at) for every position of separator in text, in order, eight
// bytes looked at a time.
template <class Cut>
void forEachSeparator(std::string_view text, char separator, Cut&& cut) {
    const char* const data = text.data();
    size_t i = 0;
    if constexpr (kWordsAtOnce) {
        for (; i + 8 <= text.size(); i += 8)
            for (uint64_t found = separatorBytes(data + i, separator); found != 0; found &= found - 1)
                cut(i + size_t(std::countr_zero(found)) / 8);
    }
    for (; i < text.size(); ++i)
        if (data[i] == separator) cut(i);
}

}  // namespace

size_t splitFieldViews(std::string_view line, char separator, std::string_view* out, size_t keep) {
    const char* const data = line.data();
    size_t count = 0, start = 0;
    forEachSeparator(line, separator, [&](size_t at) {
        if (count < keep) out[count] = std::string_view(data + start, at - start);
        ++count;
        start = at + 1;
    });
    if (count < keep) out[count] = std::string_view(data + start, line.size() - start);
    return count + 1;
}

size_t countFields(std::string_view line, char separator, size_t enough) {
    size_t count = 1, i = 0;
    if constexpr (kWordsAtOnce) {
        // One high bit per separator byte: shifted to the low bits and
        // summed into the top byte by one multiplication (at most 8).
        for (; i + 8 <= line.size() && count < enough; i += 8)
            count += size_t(((separatorBytes(line.data() + i, separator) >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; i < line.size() && count < enough; ++i) count += line[i] == separator;
    return count;
}

void splitFieldViews(std::string_view line, char separator, std::vector<std::string_view>& out) {
    out.clear();
    const char* const data = line.data();
    size_t start = 0;
    forEachSeparator(line, separator, [&](size_t at) {
        out.emplace_back(data + start, at - start);
        start = at + 1;
    });
    out.emplace_back(data + start, line.size() - start);
}

std::vector<std::string> splitFields(std::string_view line, char separator) {
    std::vector<std::string_view> views;
    splitFieldViews(line, separator, views);
    return std::vector<std::string>(views.begin(), views.end());
}

int parseIntField(std::string_view text, int fallback) {
    if (text.size() == 1 && isDigit(text[0])) return text[0] - '0';  // the flags
    int64_t value = 0;
    if (!leadingInteger(text, value)) return fallback;
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

float parseFloatField(std::string_view text, float fallback) {
    float value = 0.0f;
    if (plainDecimalFloat(text, value)) return value;
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) ++at;
    // from_chars takes a minus sign but no plus sign; the C conversion takes both.
    if (at < text.size() && text[at] == '+') {
        ++at;
        if (at < text.size() && text[at] == '-') return fallback;
    }
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    (void)end;
    // Out of range and non-finite values take the default: no field of the
    // record has a meaning for infinity or NaN.
    if (error != std::errc() || !std::isfinite(value)) return fallback;
    return value;
}

std::string formatObjectLine(const EditorState& state, const SceneObject& o) {
    std::string out;
    out.reserve(512);
    writeObjectLine(state, out, o);
    out.resize(out.size() - 2);
    return out;
}

void writeObjectLine(const EditorState& state, std::string& out, const SceneObject& o) {
    LineWriter w(out);
    w.raw("O");
    w.text(o.name);
    w.vec(o.position);
    w.vec(o.rotation);
    w.vec(o.scale);
    // A model path may hold a tab or a line break (legal in Linux file names);
    // sanitized, it can no longer split the line and shift every later field.
    if (o.meshIndex >= 0 && o.meshIndex < kBuiltinMeshCount) {
        w.raw("\t");
        w.raw(builtinMeshSourceName(o.meshIndex));
    } else {
        w.text(meshSourceName(state, o));
    }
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
        scripts += o.scripts[i];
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
    const bool indexed = o.texturePath.empty() && o.textureIndex >= 0 && size_t(o.textureIndex) < state.textures.size();
    w.path(state, indexed ? state.textures[size_t(o.textureIndex)].sourcePath : o.texturePath);
    w.flag(o.hasRigidbody);
    w.flag(o.rigidbodyExpanded);
    w.number(o.mass);
    w.number(o.drag);
    w.vec(o.velocity);
    w.flag(o.active);
    w.text(o.collectTargetName);
    w.path(state, o.collectPrefabPath);
    w.path(state, o.sourcePrefabPath);
    w.path(state, o.spawnerPrefabPath);
    w.flag(o.cameraExpanded);
    w.flag(o.backgroundWheelOpen);
    w.integer(int64_t(o.backgroundColor));
    w.number(o.backgroundBrightness);
    w.flag(o.isText);
    w.flag(o.textExpanded);
    w.text(o.text);
    w.number(o.textSize);
    w.raw("\r\n");
    w.flush();
}

bool parseObjectFields(const std::string_view* f, size_t n, const std::string& projectFolder, SceneObject& o,
                       ObjectLineModel& model) {
    if (n < size_t(kObjectLineMinFields) || f[0] != "O") return false;

    // Written whole before any field: an object built on another thread (the
    // reader makes room for many at once) then reaches this thread's cache
    // in one sweep instead of line by line as the fields are filled.
    o = SceneObject();
    model.path.clear();
    auto number = [&](size_t i, float fallback) { return parseFloatField(f[i], fallback); };
    auto integer = [&](size_t i, int fallback) { return parseIntField(f[i], fallback); };
    auto flag = [&](size_t i, bool fallback) { return parseIntField(f[i], fallback ? 1 : 0) != 0; };
    // Colours are 24-bit; whatever a hand-edited file holds in the top byte
    // (a negative number, say) is dropped.
    auto colour = [&](size_t i, PackedColor fallback) {
        int64_t value = 0;
        return leadingInteger(f[i], value) ? PackedColor(uint64_t(value) & 0xFFFFFFu) : fallback;
    };
    auto path = [&](size_t i) { return loadedPath(projectFolder, f[i]); };
    // "only when n+": the field exists on lines of at least n fields.
    auto has = [&](size_t needed) { return n >= needed; };

    o.name = f[1];
    o.position = {number(2, 0), number(3, 0), number(4, 0)};
    o.rotation = {number(5, 0), number(6, 0), number(7, 0)};
    o.scale = {number(8, 1), number(9, 1), number(10, 1)};
    // A model is loaded in the second step; until then the object has no
    // mesh, which is also what the rules below must see (a model is never
    // the Ground).
    o.meshIndex = meshSourceWithoutLoading(f[11], projectFolder, model.pending, model.path);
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
    // The texture is loaded in the second step; a non-empty path says so.
    if (has(41) && !f[40].empty()) o.texturePath = path(40);
    if (has(42)) o.hasRigidbody = flag(41, false);
    if (has(43)) o.rigidbodyExpanded = flag(42, true);
    if (has(44)) o.mass = std::max(number(43, 1.0f), 0.1f);
    if (has(45)) o.drag = clampField(number(44, 0.05f), 0.0f, 5.0f);
    if (has(48)) o.velocity = {number(45, 0), number(46, 0), number(47, 0)};
    if (has(49)) o.active = flag(48, true);
    if (has(50)) o.collectTargetName = f[49];
    if (has(53)) {
        if (!f[50].empty()) o.collectPrefabPath = path(50);
        if (!f[51].empty()) o.sourcePrefabPath = path(51);
        if (!f[52].empty()) o.spawnerPrefabPath = path(52);
    } else {
        // Older lines had no CollectOnTouch prefab: 50 and 51 are the next two.
        if (has(51) && !f[50].empty()) o.sourcePrefabPath = path(50);
        if (has(52) && !f[51].empty()) o.spawnerPrefabPath = path(51);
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
    if (n < 32 && (o.meshIndex == kMeshGround || o.name == "Ground" || o.name.starts_with("Platform")))
        o.hasCollision = true;
    o.scriptCount = int(o.scripts.size());
    return true;
}

void loadObjectLineFiles(EditorState& state, SceneObject& o, const ObjectLineModel& model) {
    if (model.pending) {
        // A Text object loads its model all the same and stays without a mesh.
        const int index = loadModelMesh(state, modelEntryForPath(model.path));
        if (!o.isText) o.meshIndex = index;
    }
    if (!o.texturePath.empty()) {
        o.textureIndex = loadTexture(state, o.texturePath);
        if (o.textureIndex < 0) o.hasTexture = false;
    }
}

bool parseObjectLine(EditorState& state, std::span<const std::string_view> fields, SceneObject& object) {
    SceneObject parsed;
    ObjectLineModel model;
    if (!parseObjectFields(fields.data(), fields.size(), state.projectFolder, parsed, model)) return false;
    loadObjectLineFiles(state, parsed, model);
    object = std::move(parsed);
    return true;
}

bool parseObjectLine(EditorState& state, const std::vector<std::string>& fields, SceneObject& object) {
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    return parseObjectLine(state, std::span<const std::string_view>(views), object);
}
