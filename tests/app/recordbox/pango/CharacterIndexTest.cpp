#include "app/recordbox/pango/CharacterIndex.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/pango/RecordText.h"

namespace {

// Where each character starts, counted from the start: what the index must agree with.
std::vector<std::size_t> CharacterStarts(const std::string& bytes)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < bytes.size(); i += CharacterLength(bytes, i))
        starts.push_back(i);
    return starts;
}

std::size_t CodePoints(const std::string& utf8)
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(AccessibleText, EachCharacterIsOneCodePointAsTheBoxShowsIt)
{
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"(;B[pd])", "(;B[pd])"},
        {"PB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a]", "PB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a]"},
        {"a\tb\r\nc\rd\ne", "a\tb\r\nc\rd\ne"},                                 // tab and line breaks as they are
        {std::string("\0\x1b\x7f", 3), "\xe2\x90\x80\xe2\x90\x9b\xe2\x90\xa1"}, // NUL ESC DEL as pictures
        {"\x82\xa0", "\xef\xbf\xbd\xef\xbf\xbd"},                               // Shift-JIS: one U+FFFD per byte
        {"\xe6\x9c"
         "a",
         "\xef\xbf\xbd\xef\xbf\xbd"
         "a"}, // a sequence cut short
        {"\xc0\x80\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // overlong, surrogate
        {"\xf0\x9f\x91\x8d\xcc\x81", "\xf0\x9f\x91\x8d\xcc\x81"}, // emoji, combining mark
    };
    for (const auto& c : cases) {
        const std::string text = TextWithPictures(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes;
        EXPECT_EQ(CodePoints(text), CharacterStarts(c.bytes).size()) << c.bytes;
    }
}

// A record of the kinds of bytes the box holds: moves, Japanese comments, Shift-JIS
// names, line ends of every kind and stray bytes.
std::string MixedRecord(std::size_t pieces, std::mt19937& random)
{
    const std::string kinds[] = {";B[pd]",
                                 ";W[dp]",
                                 "C[\xe7\xa2\x81\xe7\x9b\xa4]",
                                 "PB[\x96\x7b\x88\xf6]",
                                 "\r\n",
                                 "\n",
                                 "\r",
                                 "\xe6\x9c",
                                 "\x9c\xac",
                                 "\xf0\x9f\x91\x8d",
                                 "\x1b",
                                 " "};
    std::string record = "(;GM[1]";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kinds) - 1);
    for (std::size_t i = 0; i < pieces; ++i)
        record += kinds[pick(random)];
    return record + ")";
}

TEST(CharacterIndex, AgreesWithCountingFromTheStartInAnyOrder)
{
    std::mt19937 random(7);
    const std::string record = MixedRecord(20000, random); // long enough for many marks
    const std::vector<std::size_t> starts = CharacterStarts(record);
    CharacterIndex index;
    std::uniform_int_distribution<std::size_t> character(0, starts.size());
    for (int i = 0; i < 2000; ++i) {
        const std::size_t c = character(random);
        const std::size_t byte = c < starts.size() ? starts[c] : record.size();
        ASSERT_EQ(index.ByteAt(record, c), byte) << c;
        ASSERT_EQ(index.CharacterAt(record, byte), c) << byte;
    }
    EXPECT_EQ(index.ByteAt(record, starts.size() + 10), record.size());
    EXPECT_EQ(index.CharacterAt(record, record.size() + 10), starts.size());
}

TEST(CharacterIndex, SpanOfAnEditReachesOnlyBytesThatCanJoinIt)
{
    const struct {
        std::string bytes;
        std::size_t at, end, from, to; // the edit [at, end), and its span
    } cases[] = {
        {"ab\ncd", 3, 3, 3, 3},                   // between whole characters
        {"\xe7\xa2\x81\xe7\x9b\xa4", 3, 6, 3, 6}, // whole UTF-8 characters
        {"a\xe6\x9c"
         "b",
         3, 3, 1, 3}, // after a sequence cut short
        {"a\xe6"
         "b",
         2, 2, 1, 2},
        {"a\x82\xa0"
         "b",
         3, 3, 3, 3},                 // after stray continuation bytes
        {"\xe6\x9c\xac", 1, 2, 0, 3}, // inside a character
        {"a\x9c\xac"
         "b",
         1, 1, 1, 3}, // before continuation bytes
        {"a\x9c\xac\x80\x80"
         "b",
         1, 1, 1, 4}, // at most three of them
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterIndex::SpanStart(c.bytes, c.at), c.from) << c.bytes << " " << c.at;
        EXPECT_EQ(CharacterIndex::SpanEnd(c.bytes, c.end), c.to) << c.bytes << " " << c.end;
    }
}

// Edits as the box's accessible object follows them: the span of characters an edit
// touches is told as removed before it and as inserted after it. Everything outside the
// span must be the same characters before and after, and the index must still agree.
TEST(CharacterIndex, FollowsEditsThatJoinAndSplitBytesThatAreNoText)
{
    std::mt19937 random(11);
    std::string record = MixedRecord(3000, random);
    CharacterIndex index;
    index.CharacterAt(record, record.size()); // counted once, as a screen reader's first question does
    const std::string insertions[] = {
        "", "x", "\xac", "\x9c\xac", "\xe6", "\xe7\xa2\x81", "\r", "\n", "\r\n", std::string(9000, 'a')};
    for (int edit = 0; edit < 400; ++edit) {
        std::uniform_int_distribution<std::size_t> position(0, record.size());
        std::size_t at = position(random);
        std::size_t removed =
            std::min<std::size_t>(std::uniform_int_distribution<std::size_t>(0, 6)(random), record.size() - at);
        if (edit % 50 == 0) // now and then a large piece goes
            removed = record.size() - at;
        const std::string& inserted = insertions[edit % std::size(insertions)];

        const std::size_t from = CharacterIndex::SpanStart(record, at);
        const std::size_t oldEnd = CharacterIndex::SpanEnd(record, at + removed);
        const std::size_t start = index.CharacterAt(record, from);
        const std::size_t oldCount = index.CharacterAt(record, oldEnd) - start;
        const std::string before = record;
        record.replace(at, removed, inserted);
        const std::size_t newEnd = CharacterIndex::SpanEnd(record, at + inserted.size());
        const std::size_t newCount = index.Replaced(record, from, oldEnd, newEnd, oldCount);

        const std::string oldText = TextWithPictures(before), newText = TextWithPictures(record);
        const std::vector<std::size_t> oldStarts = CharacterStarts(before), newStarts = CharacterStarts(record);
        ASSERT_EQ(newStarts.size(), oldStarts.size() - oldCount + newCount) << edit;
        // The same characters before the span and after it.
        ASSERT_EQ(TextWithPictures(std::string_view(before).substr(0, from)),
                  TextWithPictures(std::string_view(record).substr(0, from)))
            << edit;
        ASSERT_EQ(TextWithPictures(std::string_view(before).substr(oldEnd)),
                  TextWithPictures(std::string_view(record).substr(newEnd)))
            << edit;
        ASSERT_EQ(start < newStarts.size() ? newStarts[start] : record.size(), from) << edit;
        // And the index agrees with counting from the start, around the edit and far from it.
        for (const std::size_t c : {std::size_t{0}, start, start + newCount, newStarts.size() / 2, newStarts.size()}) {
            const std::size_t byte = c < newStarts.size() ? newStarts[c] : record.size();
            ASSERT_EQ(index.ByteAt(record, c), byte) << edit << " " << c;
            ASSERT_EQ(index.CharacterAt(record, byte), c) << edit << " " << c;
        }
    }
}

// Edits at the very start that leave no new bytes there: the first line cut, Delete at
// the start, a typed key taken back. The index must still know where the text starts.
TEST(CharacterIndex, KeepsTheStartThroughEditsThatLeaveNothingAtIt)
{
    std::mt19937 random(5);
    const std::string record = MixedRecord(2000, random); // more than a few kilobytes
    const struct {
        const char* what;
        std::size_t removed;
        std::string inserted;
    } cases[] = {
        {"Delete at the start", 1, ""},
        {"the first line cut", record.find('\n') + 1, ""},
        {"all but the last byte cut", record.size() - 1, ""},
        {"a key typed at the start", 0, "x"},
    };
    for (const auto& c : cases) {
        std::string bytes = record;
        CharacterIndex index;
        index.CharacterAt(bytes, bytes.size()); // counted once, as a screen reader's first question does
        const auto replace = [&](std::size_t removed, const std::string& inserted) {
            const std::size_t oldEnd = CharacterIndex::SpanEnd(bytes, removed);
            const std::size_t oldCount = index.CharacterAt(bytes, oldEnd);
            bytes.replace(0, removed, inserted);
            index.Replaced(bytes, 0, oldEnd, CharacterIndex::SpanEnd(bytes, inserted.size()), oldCount);
        };
        replace(c.removed, c.inserted);
        if (!c.inserted.empty())
            replace(c.inserted.size(), ""); // and taken back
        const std::vector<std::size_t> starts = CharacterStarts(bytes);
        EXPECT_EQ(index.CharacterAt(bytes, 0), 0u) << c.what;
        EXPECT_EQ(index.ByteAt(bytes, 0), 0u) << c.what;
        EXPECT_EQ(index.CharacterAt(bytes, bytes.size()), starts.size()) << c.what;
        const std::size_t middle = starts.size() / 2;
        EXPECT_EQ(index.ByteAt(bytes, middle), starts[middle]) << c.what;
    }
}

} // namespace
