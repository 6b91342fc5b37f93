#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/recordbox/pango/RecordText.h"

namespace {

std::vector<std::size_t> Starts(const RecordText& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < text.LineCount(); ++line)
        starts.push_back(text.LineStart(line));
    return starts;
}

RecordText Text(const std::string& bytes)
{
    RecordText text;
    text.Assign(bytes);
    return text;
}

TEST(RecordText, LinesEndAtCrLfCrOrLf)
{
    struct Case {
        std::string bytes;
        std::vector<std::size_t> starts, ends;
    };
    const Case cases[] = {
        {"", {0}, {0}},
        {"(;)", {0}, {3}},
        {"a\r\nb", {0, 3}, {1, 4}},
        {"a\rb", {0, 2}, {1, 3}},
        {"a\nb", {0, 2}, {1, 3}},
        {"a\n\rb", {0, 2, 3}, {1, 2, 4}},   // LF CR is two breaks
        {"a\r\r\nb", {0, 2, 4}, {1, 2, 5}}, // CR, then CR LF
        {"a\r\n", {0, 3}, {1, 3}},          // an empty last line
        {"\r", {0, 1}, {0, 1}},
        {"\xe6\x97\xa5\n\x95\x5C", {0, 4}, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const RecordText text = Text(c.bytes);
        EXPECT_EQ(Starts(text), c.starts);
        for (std::size_t line = 0; line < c.ends.size() && line < text.LineCount(); ++line)
            EXPECT_EQ(text.LineEnd(line), c.ends[line]);
    }
}

// Edits keep the lines as a fresh scan of the same bytes finds them, including breaks
// that an edit joins (CR, then LF) or splits; an edit that says no breaks came or went
// leaves every line but its own where it was.
TEST(RecordText, EditsKeepTheLinesAFreshScanFinds)
{
    const std::string alphabet[] = {"a", "\r", "\n", "\r\n", "\xe6\x97\xa5", "\xe3", "\x81", ";B[pd]"};
    std::mt19937 random(7);
    RecordText text;
    text.Assign("(;GM[1]\r\n;B[pd]\r;W[dp]\n)");
    for (int step = 0; step < 3000; ++step) {
        const std::size_t size = text.Size();
        std::size_t from = size ? random() % (size + 1) : 0;
        std::size_t to = std::min(size, from + random() % 4);
        std::string with;
        for (auto n = random() % 3; n > 0; --n)
            with += alphabet[random() % std::size(alphabet)];
        const std::vector<std::size_t> before = Starts(text);
        const RecordText::Change change = text.Replace(from, to, with);
        const RecordText fresh = Text(text.Bytes());
        ASSERT_EQ(Starts(text), Starts(fresh)) << "step " << step;
        if (!change.linesChanged) {
            ASSERT_EQ(change.line, fresh.LineOf(from));
            ASSERT_EQ(before.size(), text.LineCount());
            for (std::size_t line = 0; line <= change.line; ++line)
                ASSERT_EQ(before[line], text.LineStart(line));
        }
    }
}

TEST(RecordText, TheCaretStepsOverWholeCharacters)
{
    // 日 (3 bytes), Shift-JIS 表 (0x95 0x5C: two characters here), CR LF, a 4-byte
    // character, a cut-off sequence, an overlong form.
    const std::string bytes = "\xe6\x97\xa5\x95\x5C\r\n\xf0\x9f\x98\x80\xe3\x81\xc0\xaf";
    const RecordText text = Text(bytes);
    const std::vector<std::size_t> stops = {0, 3, 4, 5, 7, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        EXPECT_EQ(text.NextCharacter(stops[i]), stops[i + 1]) << stops[i];
        EXPECT_EQ(text.PreviousCharacter(stops[i + 1]), stops[i]) << stops[i + 1];
    }
    EXPECT_EQ(text.NextCharacter(bytes.size()), bytes.size());
    EXPECT_EQ(text.PreviousCharacter(0), 0u);

    struct Inside {
        std::size_t position, boundary;
    };
    for (const Inside& c : {Inside{1, 0}, Inside{2, 0}, Inside{6, 5}, Inside{9, 7}, Inside{12, 12}, Inside{99, 15}})
        EXPECT_EQ(text.Boundary(c.position), c.boundary) << c.position;
}

TEST(RecordText, WordsAreRunsOfLettersOrOfMarks)
{
    const RecordText text = Text("(;B[pd]C[good  move])\r\nW");
    EXPECT_EQ(text.WordStart(4), 4u); // "pd"
    EXPECT_EQ(text.WordEnd(5), 6u);
    EXPECT_EQ(text.WordStart(10), 9u); // "good"
    EXPECT_EQ(text.WordEnd(10), 13u);
    EXPECT_EQ(text.NextWord(9), 15u); // over "good" and the blanks
    EXPECT_EQ(text.PreviousWord(15), 9u);
    EXPECT_EQ(text.NextWord(21), 23u); // a line break is a step of its own
    EXPECT_EQ(text.PreviousWord(23), 21u);
}

TEST(RecordText, TypingIsUndoneAsOneStepAndRedone)
{
    RecordText text = Text("(;)");
    const auto typing = RecordText::Edit::Typing;
    text.Replace(2, 2, "B", typing);
    text.Replace(3, 3, "[", typing);
    text.Replace(4, 4, "p", typing);
    text.Replace(0, 1, "<");         // not typed: a step of its own
    text.Replace(5, 5, "d", typing); // typed, but not straight after the last typing
    ASSERT_EQ(text.Bytes(), "<;B[pd)");

    // Where the caret goes afterwards: after the bytes put back.
    const auto caret = [](const RecordText::Change& change) { return change.at + change.inserted; };
    EXPECT_EQ(caret(text.Undo()), 5u);
    EXPECT_EQ(text.Bytes(), "<;B[p)");
    text.Undo();
    EXPECT_EQ(text.Bytes(), "(;B[p)");
    EXPECT_EQ(caret(text.Undo()), 2u);
    EXPECT_EQ(text.Bytes(), "(;)");
    EXPECT_FALSE(text.CanUndo());

    EXPECT_EQ(caret(text.Redo()), 5u);
    EXPECT_EQ(text.Bytes(), "(;B[p)");
    text.Replace(5, 5, "x"); // a new edit drops what could be redone
    EXPECT_FALSE(text.CanRedo());

    text.Assign("new");
    EXPECT_FALSE(text.CanUndo());
}

// A letter with its combining marks, an emoji with its modifier or joined pictographs,
// a kana with its voicing mark: one character to the caret, to Delete and to selection;
// Backspace takes back one code point, as in GTK's text boxes.
TEST(RecordText, CharactersAreGraphemeClusters)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> stops; // every character boundary
        std::size_t backspaceFromEnd;   // where Backspace at the end cuts
    };
    const Case cases[] = {
        {"e and a combining acute, x", "e\xcc\x81x", {0, 3, 4}, 3},
        {"ka and a combining voicing mark", "\xe3\x81\x8b\xe3\x82\x99", {0, 6}, 3},
        {"two combining marks",
         "a\xcc\x81\xcc\xa3"
         "b",
         {0, 5, 6},
         5},
        {"a heart and its emoji variation selector", "\xe2\x9d\xa4\xef\xb8\x8f", {0, 6}, 3},
        {"a thumb and its skin tone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", {0, 8}, 4},
        {"man, joiner, woman", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", {0, 11}, 7},
        {"a joiner before a letter joins no letter",
         "a\xe2\x80\x8d"
         "b",
         {0, 4, 5},
         4},
        {"a mark after a line break stands alone", "a\r\n\xcc\x81", {0, 1, 3, 5}, 3},
        {"a mark after a control stands alone", "\x01\xcc\x81", {0, 1, 3}, 1},
        {"a mark after a stray byte joins it", "\xff\xcc\x81", {0, 3}, 1},
        {"a stray continuation byte is no mark", "a\x81\xcc", {0, 1, 2, 3}, 2},
        {"two flags of two regional indicators each",
         "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5\xf0\x9f\x87\xba\xf0\x9f\x87\xb8",
         {0, 8, 16},
         12},
        {"a flag and a lone regional indicator", "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5\xf0\x9f\x87\xba", {0, 8, 12}, 8},
        {"a Hangul syllable of three jamo", "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8x", {0, 9, 10}, 9},
        {"a Devanagari letter and its spacing vowel sign",
         "\xe0\xa4\x95\xe0\xa4\xbf"
         "a",
         {0, 6, 7},
         6},
        {"half-width ka and its half-width voicing mark", "\xef\xbd\xb6\xef\xbe\x9e\xef\xbd\xb7", {0, 6, 9}, 6},
        {"a family joined by joiners",
         "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7;",
         {0, 18, 19},
         18},
        {"a kanji and kana among stray bytes", "\xe6\x97\xa5\x95\xe3\x81\x8b\xe3\x82\x99\xff", {0, 3, 4, 10, 11}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordText text = Text(c.bytes);
        std::vector<std::size_t> forward{0}, backward{c.bytes.size()};
        while (forward.back() < c.bytes.size() && forward.size() <= c.bytes.size())
            forward.push_back(text.NextCharacter(forward.back()));
        while (backward.front() > 0 && backward.size() <= c.bytes.size())
            backward.insert(backward.begin(), text.PreviousCharacter(backward.front()));
        EXPECT_EQ(forward, c.stops);
        EXPECT_EQ(backward, c.stops);
        for (std::size_t p = 0; p <= c.bytes.size(); ++p) {
            const std::size_t expected = *std::prev(std::upper_bound(c.stops.begin(), c.stops.end(), p));
            EXPECT_EQ(text.Boundary(p), expected) << "inside at " << p;
        }
        EXPECT_EQ(text.PreviousCodePoint(c.bytes.size()), c.backspaceFromEnd);
    }
}

// However long a cluster, finding its edges reads only a short stretch around the caret:
// a cluster longer than that stretch is cut, at the same places whichever way the caret
// walks and wherever it is asked from.
TEST(RecordText, LongClustersAreCutTheSameWayFromEitherSide)
{
    struct Case {
        const char* name;
        std::string unit;              // repeated 400 times after an "x"
        std::size_t shortest, longest; // the pieces between the first and the last few
    };
    const Case cases[] = {
        {"combining marks, cut now and then", "\xcc\x81", 100, 300},
        {"regional indicators, paired into flags however far", "\xf0\x9f\x87\xaf", 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "x";
        for (int i = 0; i < 400; ++i)
            bytes += c.unit;
        bytes += "y;";
        const RecordText text = Text(bytes);
        std::vector<std::size_t> forward{0}, backward{bytes.size()};
        while (forward.back() < bytes.size() && forward.size() <= bytes.size())
            forward.push_back(text.NextCharacter(forward.back()));
        while (backward.front() > 0 && backward.size() <= bytes.size())
            backward.insert(backward.begin(), text.PreviousCharacter(backward.front()));
        EXPECT_EQ(forward, backward);
        for (std::size_t p = 0; p <= bytes.size(); ++p)
            ASSERT_EQ(text.Boundary(p), *std::prev(std::upper_bound(forward.begin(), forward.end(), p))) << p;
        for (std::size_t i = 2; i + 3 < forward.size(); ++i) {
            EXPECT_GE(forward[i] - forward[i - 1], c.shortest) << i;
            EXPECT_LE(forward[i] - forward[i - 1], c.longest) << i;
        }
    }
}

// Words follow the script: Japanese text steps by runs of kanji, hiragana and katakana
// (with the prolonged sound mark), as GTK's word breaks do; punctuation is a word of its
// own; a combining mark belongs to its letter's word.
TEST(RecordText, WordsFollowTheScript)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> nextWords; // NextWord from 0 on, to the end
    };
    const Case cases[] = {
        {"kanji, hiragana, katakana, hiragana",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae"
         "\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88\xe3\x81\xa7\xe3\x81\x99",
         {9, 12, 24, 30}},
        {"katakana with the prolonged sound mark", "\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x92\xe3\x83\xbc", {12}},
        {"full stop and ideographic space",
         "\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82\xe3\x80\x80\xe6\xac\xa1",
         {6, 12, 15}},
        {"a Latin word with a combining mark", "cafe\xcc\x81 bar", {7, 10}},
        {"a comment in a record", "C[\xe8\x89\xaf\xe3\x81\x84]", {1, 2, 5, 8, 9}},
        {"half-width katakana with voicing marks",
         "\xef\xbd\xb6\xef\xbe\x9e\xef\xbd\xaf\xef\xbd\xba\xef\xbd\xb3"
         "\xe3\x81\xab",
         {15, 18}},
        {"kanji with the repetition mark, then hiragana", "\xe4\xba\xba\xe3\x80\x85\xe3\x81\xaf", {6, 9}},
        {"hiragana with a spacing voicing mark", "\xe3\x81\x8b\xe3\x82\x9b\xe3\x82\xab", {6, 9}},
        {"full-width digits and letters, then kanji", "\xef\xbc\x91\xef\xbc\xa1\xe5\xb1\x80", {6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordText text = Text(c.bytes);
        std::vector<std::size_t> next{0};
        while (next.back() < c.bytes.size() && next.size() <= c.bytes.size())
            next.push_back(text.NextWord(next.back()));
        next.erase(next.begin());
        EXPECT_EQ(next, c.nextWords);
        // Back again: to the start of each word before.
        std::vector<std::size_t> back{c.bytes.size()};
        while (back.front() > 0 && back.size() <= c.bytes.size())
            back.insert(back.begin(), text.PreviousWord(back.front()));
        std::vector<std::size_t> starts{0};
        starts.insert(starts.end(), c.nextWords.begin(), c.nextWords.end());
        EXPECT_EQ(back, starts);
    }
}

// Which edits make one undo step: the texts that Undo goes back to, one after another.
TEST(RecordText, UndoStepsGroupTypingBackspacesAndDeletes)
{
    using Edit = RecordText::Edit;
    struct Op {
        std::size_t from, to;
        std::string with;
        Edit edit;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Op> ops;
        std::vector<std::string> undone; // the bytes after each Undo, until none is left
    };
    const Case cases[] = {
        {"Backspaces in a row are one step",
         "abcd",
         {{3, 4, "", Edit::Backspace}, {2, 3, "", Edit::Backspace}, {1, 2, "", Edit::Backspace}},
         {"abcd"}},
        {"Deletes in a row are one step",
         "abcd",
         {{1, 2, "", Edit::Delete}, {1, 2, "", Edit::Delete}, {1, 2, "", Edit::Delete}},
         {"abcd"}},
        {"a Backspace of a whole character and of a line break",
         "a\xe6\x97\xa5\r\nb",
         {{6, 7, "", Edit::Backspace}, {4, 6, "", Edit::Backspace}, {1, 4, "", Edit::Backspace}},
         {"a\xe6\x97\xa5\r\nb"}},
        {"typing, then Backspaces: two steps",
         "ab",
         {{2, 2, "c", Edit::Typing},
          {3, 3, "d", Edit::Typing},
          {3, 4, "", Edit::Backspace},
          {2, 3, "", Edit::Backspace}},
         {"abcd", "ab"}},
        {"Backspaces, then typing, then Backspaces: three steps",
         "abc",
         {{2, 3, "", Edit::Backspace},
          {2, 2, "x", Edit::Typing},
          {2, 3, "", Edit::Backspace},
          {1, 2, "", Edit::Backspace}},
         {"abx", "ab", "abc"}},
        {"Backspaces after a Delete: two steps",
         "abcd",
         {{2, 3, "", Edit::Delete}, {1, 2, "", Edit::Backspace}},
         {"abd", "abcd"}},
        {"a Backspace elsewhere starts a step",
         "abcdef",
         {{5, 6, "", Edit::Backspace}, {1, 2, "", Edit::Backspace}},
         {"abcde", "abcdef"}},
        {"a Delete elsewhere starts a step",
         "abcdef",
         {{1, 2, "", Edit::Delete}, {3, 4, "", Edit::Delete}},
         {"acdef", "abcdef"}},
        {"a Backspace at the start and a Delete at the end are no steps",
         "ab",
         {{0, 0, "", Edit::Backspace}, {2, 2, "", Edit::Delete}, {0, 0, "", Edit::Other}},
         {}},
        {"typing over characters is one step",
         "abcd",
         {{1, 2, "x", Edit::Overwrite}, {2, 3, "y", Edit::Overwrite}, {3, 4, "\xe6\x97\xa5", Edit::Overwrite}},
         {"abcd"}},
        {"typing over, then typing: two steps",
         "ab",
         {{0, 1, "x", Edit::Overwrite}, {1, 1, "y", Edit::Typing}},
         {"xb", "ab"}},
        {"an edit that changes nothing does not end the typing's step",
         "",
         {{0, 0, "a", Edit::Typing}, {1, 1, "", Edit::Delete}, {1, 1, "b", Edit::Typing}},
         {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordText text = Text(c.bytes);
        for (const Op& op : c.ops)
            text.Replace(op.from, op.to, op.with, op.edit);
        const std::string edited = text.Bytes();
        std::vector<std::string> undone;
        while (text.CanUndo() && undone.size() <= c.ops.size())
            undone.push_back((text.Undo(), text.Bytes()));
        EXPECT_EQ(undone, c.undone);
        while (text.CanRedo())
            text.Redo();
        EXPECT_EQ(text.Bytes(), edited);
    }
}

// Backspace at the start or Delete at the end changes nothing: what could be undone
// and redone stays as it was.
TEST(RecordText, AnEditThatChangesNothingKeepsUndoAndRedo)
{
    RecordText text = Text("ab");
    EXPECT_FALSE(text.CanUndo());
    text.Replace(0, 0, "", RecordText::Edit::Backspace);
    EXPECT_FALSE(text.CanUndo());

    text.Replace(2, 2, "c", RecordText::Edit::Typing);
    text.Undo();
    ASSERT_TRUE(text.CanRedo());
    const RecordText::Change change = text.Replace(2, 2, "", RecordText::Edit::Delete);
    EXPECT_EQ(change.at, 2u);
    EXPECT_EQ(change.removed + change.inserted, 0u);
    EXPECT_FALSE(change.linesChanged);
    EXPECT_TRUE(text.CanRedo());
    EXPECT_FALSE(text.CanUndo());
    text.Redo();
    EXPECT_EQ(text.Bytes(), "abc");
}

} // namespace
