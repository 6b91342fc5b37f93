/*
 * Checks DeriveBaseName against a table of titles. The result is the text before the first full
 * stop, kept byte for byte with its blanks, slashes and backslashes. An empty title gives NoTitle,
 * while a title that starts with a full stop gives an empty string.
 */
#include <gtest/gtest.h>

#include "export/BaseName.h"

namespace {

struct BaseNameCase {
    const char* title;
    const char* expected;
};

const BaseNameCase kBaseNameCases[] = {
    {"", "NoTitle"},
    {"game", "game"},
    {"game.sgf", "game"},
    {"a.b.c", "a"},
    {".sgf", ""},
    {".", ""},
    {"my game", "my game"},
    {"trailing blank ", "trailing blank "},
    {"back\\slash", "back\\slash"},
    {"sub/dir.x", "sub/dir"},
    {"\x95\x5C.sgf", "\x95\x5C"},
};

TEST(DeriveBaseName, TakesTheTextBeforeTheFirstFullStop)
{
    for (const BaseNameCase& c : kBaseNameCases)
        EXPECT_EQ(DeriveBaseName(c.title), c.expected) << "title: \"" << c.title << "\"";
}

} // namespace
