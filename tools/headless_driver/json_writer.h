// A small writer of one-line JSON. The caller opens and closes objects and
// arrays in order; the writer puts in the commas and the colons.
//
// Strings are UTF-8: quotes, backslashes and control characters are escaped,
// and a byte that does not belong to a valid UTF-8 sequence is written as
// U+FFFD, so the output is valid JSON whatever the input held. Floats carry
// nine significant digits (enough to read back the same float) in the C
// locale; NaN and the infinities, which JSON cannot hold, are written as null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JsonWriter {
    std::string text;
    // One entry per open object or array: true until its first member.
    std::vector<bool> empty;
    bool afterKey = false;
};

void jsonBeginObject(JsonWriter& w);
void jsonEndObject(JsonWriter& w);
void jsonBeginArray(JsonWriter& w);
void jsonEndArray(JsonWriter& w);
void jsonKey(JsonWriter& w, std::string_view key);
void jsonString(JsonWriter& w, std::string_view value);
void jsonInt(JsonWriter& w, int64_t value);
void jsonFloat(JsonWriter& w, double value);
void jsonBool(JsonWriter& w, bool value);
void jsonNull(JsonWriter& w);

// The escaped, quoted form of one string.
std::string jsonQuoted(std::string_view value);
