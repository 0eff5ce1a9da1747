// UTF-8 helpers. Where the program counts characters (length limits, "the
// first 12 characters") it counts code points and never splits one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

constexpr uint32_t kInvalid = 0xFFFFFFFFu;

// Decodes the code point at text[at] and advances at past it. A malformed or
// truncated sequence yields kInvalid and advances by one byte, so every loop
// over a string ends.
uint32_t decode(std::string_view text, size_t& at);
void append(std::string& out, uint32_t codePoint);
size_t length(std::string_view text);  // code points; a stray byte counts as one
// The first n code points.
std::string firstCodePoints(std::string_view text, size_t n);
// The last n code points.
std::string lastCodePoints(std::string_view text, size_t n);
// Removes the last code point (a stray byte counts as one); false when empty.
bool popBack(std::string& text);

}  // namespace utf8
