#include "app/recordbox/pango/AccessibleOffsets.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Span = AccessibleOffsets::Span;

// Replaces bytes [at, at + removed) of `text` by `bytes` as the box tells it: what was
// to go, then what came.
std::pair<std::optional<Span>, std::optional<Span>> Edit(AccessibleOffsets& offsets, std::string& text, std::size_t at,
                                                         std::size_t removed, const std::string& bytes)
{
    const std::optional<Span> gone = offsets.Replacing(text, at, removed);
    text.replace(at, removed, bytes);
    return {gone, offsets.Replaced(text, at, bytes.size())};
}

} // namespace

// What a screen reader is told of an edit, in characters: the characters that go and
// those that come, including bytes that are no text and join the bytes put in next to
// them (the span reaches past the edit), and nothing at all while no screen reader reads.
TEST(AccessibleOffsets, TellsEditsInCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t at, removed;
        std::string bytes;
        std::optional<Span> gone, came; // characters
        std::string after;              // what a screen reader then reads of the whole
    };
    const Case cases[] = {
        {"ASCII typed", "B[pd]", 2, 0, "q", std::nullopt, Span{2, 1}, "B[qpd]"},
        {"a kanji removed after kana", "\xe3\x81\x82\xe6\x97\xa5X", 3, 3, "", Span{1, 1}, std::nullopt,
         "\xe3\x81\x82X"},
        {"a character replaced", "a\xc3\xa9z", 1, 2, "e", Span{1, 1}, Span{1, 1}, "aez"},
        // The first byte of a two-byte sequence, alone, is one character read as U+FFFD;
        // its second byte typed after it makes one é of the two.
        {"a stray byte completed", "a\xc3z", 2, 0, "\xa9", Span{1, 1}, Span{1, 1}, "a\xc3\xa9z"},
        {"a line break removed", "a\r\nb", 1, 2, "", Span{1, 2}, std::nullopt, "ab"},
        {"a control shown as its picture", "ab", 1, 0, std::string("\x1b", 1), std::nullopt, Span{1, 1},
         "a\xe2\x90\x9b"
         "b"},
    };
    for (const Case& c : cases) {
        AccessibleOffsets offsets;
        offsets.Asked();
        std::string text = c.text;
        offsets.Count(text); // counted before, as a screen reader's first question counts
        const auto [gone, came] = Edit(offsets, text, c.at, c.removed, c.bytes);
        ASSERT_EQ(gone.has_value(), c.gone.has_value()) << c.name;
        if (gone) {
            EXPECT_TRUE(gone->start == c.gone->start && gone->count == c.gone->count) << c.name;
        }
        ASSERT_EQ(came.has_value(), c.came.has_value()) << c.name;
        if (came) {
            EXPECT_TRUE(came->start == c.came->start && came->count == c.came->count) << c.name;
        }
        EXPECT_EQ(AccessibleOffsets::TextOf(text, 0, text.size()), c.after) << c.name;
        AccessibleOffsets fresh;
        EXPECT_EQ(offsets.Count(text), fresh.Count(text)) << c.name;

        AccessibleOffsets unread; // nobody asked: nothing told, and still right when asked
        std::string same = c.text;
        const auto [unreadGone, unreadCame] = Edit(unread, same, c.at, c.removed, c.bytes);
        EXPECT_FALSE(unreadGone || unreadCame) << c.name;
        EXPECT_EQ(unread.Count(same), fresh.Count(same)) << c.name;
    }
}

TEST(AccessibleOffsets, ConvertsOffsetsAndRangesBothWays)
{
    const std::string text = "a\xc3\xa9\xff\xe6\x97\xa5"; // a, é, a stray byte, 日
    AccessibleOffsets offsets;
    struct Case {
        long long start, end;
        std::size_t from, to;
    };
    for (const Case c : {Case{0, 1, 0, 1}, Case{1, 2, 1, 3}, Case{2, 3, 3, 4}, Case{3, -1, 4, 7}, Case{-5, 1, 0, 1},
                         Case{2, 1, 3, 3}, Case{9, 10, 7, 7}}) {
        const auto [from, to] = offsets.Range(text, c.start, c.end);
        EXPECT_EQ(from, c.from) << c.start << ' ' << c.end;
        EXPECT_EQ(to, c.to) << c.start << ' ' << c.end;
    }
    EXPECT_EQ(offsets.Count(text), 4u);
    EXPECT_EQ(offsets.CharacterAt(text, 4), 3u);
    EXPECT_EQ(AccessibleOffsets::TextOf(text, 3, 4), "\xef\xbf\xbd");
}

// The caret is told only once a screen reader reads and only when its character changes;
// the selection whenever it changes, but not as a caret moving without one.
TEST(AccessibleOffsets, TellsCaretAndSelectionMovesOnce)
{
    const std::string text = "a\xc3\xa9z";
    AccessibleOffsets offsets;
    EXPECT_FALSE(offsets.CaretIs(text, 1));
    offsets.Asked();
    EXPECT_EQ(offsets.CaretIs(text, 3), std::optional<std::size_t>(2));
    EXPECT_FALSE(offsets.CaretIs(text, 3));
    EXPECT_EQ(offsets.CaretIs(text, 1), std::optional<std::size_t>(1));

    EXPECT_FALSE(offsets.SelectionIs(1, 1)); // no selection before or after
    EXPECT_FALSE(offsets.SelectionIs(3, 3));
    EXPECT_TRUE(offsets.SelectionIs(1, 3));
    EXPECT_FALSE(offsets.SelectionIs(1, 3));
    EXPECT_TRUE(offsets.SelectionIs(1, 4));
    EXPECT_TRUE(offsets.SelectionIs(4, 4)); // the selection went
}
