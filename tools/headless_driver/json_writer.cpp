/*
 * Builds JSON by appending to the writer's text. Keys, values and opening brackets all pass
 * through beginValue, which decides on the comma from two pieces of state: whether a key was just
 * written, and whether the innermost open container is still empty. Opening a container adds an
 * entry to that list and closing one removes it. Nesting is not checked, so the caller must pair
 * the calls and follow each key with one value.
 */
#include "headless_driver/json_writer.h"

#include <charconv>
#include <cmath>

#include "core/utf8.h"

namespace {

// The separator before a new value: a comma unless it is the first member of
// its container or the value of a key just written.
void beginValue(JsonWriter& w) {
    // The key has already placed the comma and marked its object as not empty. For {"a":1,"b":2}
    // the comma comes from the key b, and the value 2 adds none.
    if (w.afterKey) {
        w.afterKey = false;
        return;
    }
    // With nothing open this is a top-level value, which takes no comma.
    if (!w.empty.empty()) {
        if (!w.empty.back()) w.text += ',';
        w.empty.back() = false;
    }
}

// The length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t validSequenceLength(std::string_view s, size_t i) {
    size_t next = i;
    // decode moves next past the sequence, so the distance from i is its length.
    return utf8::decode(s, next) == utf8::kInvalid ? 0 : next - i;
}

}  // namespace

std::string jsonQuoted(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    size_t i = 0;
    while (i < value.size()) {
        unsigned char c = (unsigned char)value[i];
        size_t len = validSequenceLength(value, i);
        // Only one byte is skipped, so valid text right after a broken start is kept. Two stray
        // bytes give two replacement marks.
        if (len == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        // Longer sequences are copied as they are; JSON requires no escape for them.
        if (len > 1) {
            out.append(value.substr(i, len));
            i += len;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

void jsonBeginObject(JsonWriter& w) {
    beginValue(w);
    w.text += '{';
    // Added only after beginValue has dealt with the parent; the other way round the new container
    // would be marked as filled.
    w.empty.push_back(true);
}

void jsonEndObject(JsonWriter& w) {
    w.text += '}';
    // pop_back on an empty vector is undefined, so a surplus close only adds its bracket.
    if (!w.empty.empty()) w.empty.pop_back();
}

void jsonBeginArray(JsonWriter& w) {
    beginValue(w);
    w.text += '[';
    w.empty.push_back(true);
}

void jsonEndArray(JsonWriter& w) {
    w.text += ']';
    if (!w.empty.empty()) w.empty.pop_back();
}

void jsonKey(JsonWriter& w, std::string_view key) {
    // A key counts as the new member, so it takes the comma and its value takes none.
    beginValue(w);
    w.text += jsonQuoted(key);
    w.text += ':';
    w.afterKey = true;
}

void jsonString(JsonWriter& w, std::string_view value) {
    beginValue(w);
    w.text += jsonQuoted(value);
}

void jsonInt(JsonWriter& w, int64_t value) {
    beginValue(w);
    w.text += std::to_string(value);
}

void jsonFloat(JsonWriter& w, double value) {
    beginValue(w);
    // The separator is already written, so a null has to follow to keep the text valid.
    if (!std::isfinite(value)) {
        w.text += "null";
        return;
    }
    char buffer[40];
    // At nine digits the float 0.1, held as a double, comes out as 0.100000001. A sign, the digits
    // and an exponent fit well within 40 characters.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    if (ec != std::errc()) {
        w.text += "null";
        return;
    }
    // to_chars writes no terminating zero, so the end pointer marks where the number stops.
    w.text.append(buffer, end);
}

void jsonBool(JsonWriter& w, bool value) {
    beginValue(w);
    w.text += value ? "true" : "false";
}

void jsonNull(JsonWriter& w) {
    beginValue(w);
    w.text += "null";
}
