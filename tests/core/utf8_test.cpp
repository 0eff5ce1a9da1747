/*
 * Pins how the utf8 helpers count, cut and decode by code point, and what they do with bytes that
 * form no valid sequence.
 */
#include <gtest/gtest.h>

#include "core/utf8.h"

TEST(Utf8, CountsAndCutsByCodePoint) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
    EXPECT_EQ(utf8::length(s), 5u);
    EXPECT_EQ(utf8::firstCodePoints(s, 2), "a\xC3\xA9");
    EXPECT_EQ(utf8::lastCodePoints(s, 2), "\xF0\x9F\x98\x80z");
    std::string t = s;
    utf8::popBack(t);
    utf8::popBack(t);
    EXPECT_EQ(t, "a\xC3\xA9\xE2\x82\xAC");
}

TEST(Utf8, MalformedBytesAdvanceOneAtATime) {
    const std::string bad = "\xC3" "\xFF" "\xE2\x82";  // truncated and invalid sequences
    // decode() moves `at` forward itself, so this loop ends only if every call consumes at least
    // one byte.
    size_t at = 0;
    int steps = 0;
    while (at < bad.size()) {
        EXPECT_EQ(utf8::decode(bad, at), utf8::kInvalid);
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    std::string t = "ok\x82";
    utf8::popBack(t);
    EXPECT_EQ(t, "ok");
    std::string overlong = "\xC0\xAF";
    at = 0;
    EXPECT_EQ(utf8::decode(overlong, at), utf8::kInvalid);
}
