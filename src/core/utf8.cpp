/*
 * Everything here that reads text steps through it with decode, so counting, cutting and deleting
 * agree on what one character is. Positions are byte offsets that decode moves forward, and bad
 * input costs one byte at a time. The functions hold no state and never change the text they read,
 * except popBack, which shortens it in place.
 */
#include "core/utf8.h"

namespace utf8 {

// at must be below text.size(), because the lead byte is read before any length check.
uint32_t decode(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int extra = 0;
    uint32_t cp = 0;
    // The smallest code point that needs this many bytes. Bytes C0 80 would give 0, below 0x80,
    // and are refused as an overlong form.
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return kInvalid;
    }
    // at + extra is the index of the sequence's last byte. E2 82 alone has 0 + 2 >= 2, so it is
    // refused, and the 82 is then met as a stray byte of its own.
    if (at + size_t(extra) >= text.size()) {
        ++at;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const uint8_t b = byte(at + size_t(i));
        if ((b & 0xC0) != 0x80) {
            ++at;
            return kInvalid;
        }
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return kInvalid;
    }
    at += size_t(extra) + 1;
    return cp;
}

// cp is not checked, so callers pass a valid code point; a surrogate would be written as bytes
// that decode refuses.
void append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

size_t length(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) decode(text, at);
    return count;
}

std::string firstCodePoints(std::string_view text, size_t n) {
    size_t at = 0;
    for (size_t i = 0; i < n && at < text.size(); ++i) decode(text, at);
    return std::string(text.substr(0, at));
}

std::string lastCodePoints(std::string_view text, size_t n) {
    const size_t total = length(text);
    // Also keeps total - n below from wrapping around.
    if (total <= n) return std::string(text);
    size_t at = 0;
    for (size_t i = 0; i < total - n; ++i) decode(text, at);
    return std::string(text.substr(at));
}

bool popBack(std::string& text) {
    if (text.empty()) return false;
    // Step back over continuation bytes to the start of the last sequence, then
    // check that it really decodes to the end; if not, drop one stray byte.
    size_t start = text.size() - 1;
    // Three steps are enough, as the longest sequence has four bytes.
    int steps = 0;
    while (start > 0 && (uint8_t(text[start]) & 0xC0) == 0x80 && steps < 3) --start, ++steps;
    size_t at = start;
    const uint32_t cp = decode(text, at);
    // For 'a' followed by a stray 80, decoding from 'a' ends at 1 rather than 2, so just the stray
    // byte goes and 'a' stays.
    if (cp != kInvalid && at == text.size()) {
        text.erase(start);
    } else {
        text.pop_back();
    }
    return true;
}

}  // namespace utf8
