#include <cmath>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/pango/RecordLayout.h"
#include "tests/support/FakeMeasure.h"

namespace {

using FixedMeasure = CodePointMeasure;
constexpr float kTab = 64;

// Where `position` lies, summed character by character from its line's start.
double ReferenceX(const RecordText& text, std::size_t position)
{
    const std::string& bytes = text.Bytes();
    double x = 0;
    for (std::size_t p = text.LineStart(text.LineOf(position)); p < position; p += CharacterLength(bytes, p))
        x = bytes[p] == '\t' ? (std::floor(x / kTab + 1e-6) + 1) * kTab : x + (bytes[p] & 0x80 ? 16 : 8);
    return x;
}

// The runs of `line` that reach into [left, right), as the box draws them.
std::vector<RecordLayout::Run> RunsShown(RecordLayout& layout, std::size_t line, double left, double right)
{
    std::vector<RecordLayout::Run> shown;
    RecordLayout::Runs runs = layout.RunsFrom(line, left);
    for (RecordLayout::Run run; runs.Next(run) && run.x < right;)
        if (run.Right() > left)
            shown.push_back(run);
    return shown;
}

// One line of `size` bytes with no run repeated, so that nothing is measured from memory.
std::string OneLineRecord(std::size_t size)
{
    std::string record = "(;GM[1]";
    for (unsigned move = 0; record.size() < size; ++move)
        record += ";B[" + std::to_string(move) + "]";
    record.resize(size);
    return record;
}

TEST(RecordLayout, ShowsControlsAndStrayBytesAsSigns)
{
    EXPECT_EQ(TextWithPictures("B[pd]"), "B[pd]");
    EXPECT_EQ(TextWithPictures("\xe6\x97\xa5"), "\xe6\x97\xa5");
    EXPECT_EQ(TextWithPictures("\x95\x5C"), "\xef\xbf\xbd\\");
    EXPECT_EQ(TextWithPictures(std::string("\0\x1b\x7f", 3)), "\xe2\x90\x80\xe2\x90\x9b\xe2\x90\xa1");
}

// A run is drawn by itself, so a combining mark cut off from its letter would be drawn
// detached: no run starts inside a character's cluster, wherever the run's length limit
// or a block's edge falls, and a point inside a cluster finds its start.
TEST(RecordLayout, RunsKeepCombiningMarksWithTheirLetters)
{
    FixedMeasure measure;
    RecordText text;
    RecordLayout layout(text, measure);
    layout.Reset(kTab);
    std::string line;
    for (std::size_t before = 20; before < 30; ++before)
        line += std::string(before, 'a') + "e\xcc\x81\xcc\xa3"
                                           "b;";
    for (const std::string& bytes : {line, OneLineRecord(3 * RecordLayout::kLongLine) + line + line})
        for (std::size_t cut = 0; cut < 8; ++cut) {
            // Marks put in where runs and blocks were cut before them.
            layout.Changed(text.Assign(bytes));
            RunsShown(layout, 0, 0, 1e9);
            const std::size_t at = text.Size() - line.size() + 24 + cut;
            layout.Changed(text.Replace(at, at, "\xcc\x81"));
            std::vector<std::size_t> starts;
            for (const RecordLayout::Run& run : RunsShown(layout, 0, 0, 1e9))
                starts.push_back(run.at);
            for (std::size_t run : starts)
                ASSERT_EQ(text.Boundary(run), run) << "a run starts inside a cluster at " << run;
            const std::size_t mark = text.Size() - 7; // the last letter's first mark
            EXPECT_EQ(layout.PositionAt(0, layout.X(mark) + 4), text.Boundary(mark));
            EXPECT_EQ(layout.PositionAt(0, layout.X(mark) + 28), text.NextCharacter(mark));
        }
}

// A character of several code points is drawn as one cluster: the positions after it
// lie where the font puts them, each character boundary at the x that the text written
// with the cluster's first code point alone has there, on a short line and in the
// blocks of a long one; and a point anywhere finds a boundary, never a place inside a
// cluster.
TEST(RecordLayout, PositionsFollowClustersAsTheFontDrawsThem)
{
    struct Case {
        const char* name;
        std::string bytes, alone;
    };
    const Case cases[] = {
        {"e and a combining acute", "C[cafe\xcc\x81]X Y", "C[cafe]X Y"},
        {"ka and a combining voicing mark", "C[\xe3\x81\x8b\xe3\x82\x99]X Y", "C[\xe3\x81\x8b]X Y"},
        {"half-width ka and its voicing mark", "C[\xef\xbd\xb6\xef\xbe\x9e]X Y", "C[\xef\xbd\xb6]X Y"},
        {"a flag", "C[\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5]X Y", "C[\xf0\x9f\x87\xaf]X Y"},
        {"a man and a woman joined", "C[\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9]X Y", "C[\xf0\x9f\x91\xa8]X Y"},
        {"a thumb and its skin tone", "C[\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd]X Y", "C[\xf0\x9f\x91\x8d]X Y"},
    };
    const std::string longLine = OneLineRecord(3 * RecordLayout::kLongLine);
    for (const Case& c : cases)
        for (const std::string& before : {std::string(), longLine}) {
            SCOPED_TRACE(std::string(c.name) + (before.empty() ? "" : ", at the end of a long line"));
            ClusterMeasure measure, aloneMeasure;
            RecordText text, alone;
            RecordLayout layout(text, measure), aloneLayout(alone, aloneMeasure);
            layout.Reset(kTab);
            aloneLayout.Reset(kTab);
            layout.Changed(text.Assign(before + c.bytes));
            aloneLayout.Changed(alone.Assign(before + c.alone));
            std::size_t p = before.size(), q = before.size();
            for (; p < text.Size() && q < alone.Size(); p = text.NextCharacter(p), q = alone.NextCharacter(q)) {
                ASSERT_EQ(layout.X(p), aloneLayout.X(q)) << "at " << p;
                EXPECT_EQ(layout.PositionAt(0, layout.X(p) + 1), p) << "just right of " << p;
            }
            EXPECT_EQ(p, text.Size());
            EXPECT_EQ(q, alone.Size());
            EXPECT_EQ(layout.X(text.Size()), aloneLayout.X(alone.Size()));
            const double left = layout.X(before.size());
            for (double x = left - 4; x < layout.X(text.Size()) + 4; x += 1) {
                const std::size_t hit = layout.PositionAt(0, x);
                ASSERT_EQ(text.Boundary(hit), hit) << "inside a cluster, at x " << x;
            }
        }
}

// Each control character is a run of its own, of the same width whatever it is and
// whatever the font measures, where the box draws its name.
TEST(RecordLayout, ControlsAreRunsOfTheirOwnWidth)
{
    FixedMeasure measure;
    RecordText text;
    RecordLayout layout(text, measure);
    layout.Reset(kTab);
    layout.Changed(text.Assign(std::string("a\x01\x1b"
                                           "b\x7f\0c",
                                           7)));
    std::vector<std::pair<std::size_t, double>> runs;
    RecordLayout::Runs walk = layout.RunsFrom(0);
    for (RecordLayout::Run run; walk.Next(run);) {
        runs.emplace_back(run.length, run.stops.back().x);
        EXPECT_EQ(layout.X(run.at), run.x); // asked in the middle of the walk
    }
    const float control = kTab / 2;
    const std::vector<std::pair<std::size_t, double>> expected = {{1, 8},       {1, control}, {1, control}, {1, 8},
                                                                  {1, control}, {1, control}, {1, 8}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(measure.measured, 3u) << "a control was measured";
    EXPECT_STREQ(ControlName(0x01), "SOH");
    EXPECT_STREQ(ControlName(0x1B), "ESC");
    EXPECT_STREQ(ControlName(0x7F), "DEL");
    EXPECT_EQ(ControlName('\t'), nullptr);
    EXPECT_EQ(ControlName('A'), nullptr);
}

TEST(RecordLayout, PositionsAndPointsAgreeOnShortAndLongLines)
{
    FixedMeasure measure;
    RecordText text;
    RecordLayout layout(text, measure);
    layout.Reset(kTab);
    const std::string longLine = OneLineRecord(3 * RecordLayout::kLongLine) + "C[\xe6\x97\xa5\x95 \tx]";
    layout.Changed(text.Assign("(;B[pd]\t\xe6\x97\xa5)\r\n" + longLine + "\n"));

    for (std::size_t p = 0; p <= text.Size(); p = p == text.Size() ? p + 1 : text.NextCharacter(p)) {
        const std::size_t line = text.LineOf(p);
        const double x = layout.X(p);
        ASSERT_EQ(x, ReferenceX(text, p)) << p;
        if (p < text.LineEnd(line)) {
            ASSERT_EQ(layout.PositionAt(line, x + 1), p) << "just right of " << p;
        }
    }
    EXPECT_EQ(layout.PositionAt(1, 1e9), text.LineEnd(1));
    EXPECT_EQ(layout.PositionAt(1, -5), text.LineStart(1));
    EXPECT_EQ(layout.EstimatedWidth(0), ReferenceX(text, text.LineEnd(0)));
}

// Edits in a long line measure only what they touch, yet every position stays where a
// fresh measurement puts it: the blocks a line is kept as follow each edit.
TEST(RecordLayout, EditsKeepLongLinesWhereAFreshLayoutPutsThem)
{
    FixedMeasure measure;
    RecordText text;
    RecordLayout layout(text, measure);
    layout.Reset(kTab);
    layout.Changed(text.Assign(OneLineRecord(20 * RecordLayout::kLongLine) + "\r\n;W[dd]"));

    const std::string pieces[] = {"x",        "\t",     "\xe6\x97\xa5",         "\xe3",
                                  "\x81\x82", ";B[qq]", std::string(5000, 'y'), "\n"};
    std::mt19937 random(11);
    for (int step = 0; step < 400; ++step) {
        const std::size_t at = text.Boundary(random() % (text.LineEnd(0) + 1));
        const std::size_t to = std::min(text.LineEnd(0), at + random() % 3000 * (random() % 4 == 0));
        const std::string& with = pieces[random() % (step % 50 == 49 ? 8 : 7)];
        layout.Changed(text.Replace(at, text.Boundary(to), with));
        for (int probe = 0; probe < 8; ++probe) {
            const std::size_t p = text.Boundary(random() % (text.Size() + 1));
            ASSERT_EQ(layout.X(p), ReferenceX(text, p)) << "step " << step << ", position " << p;
        }
    }
}

// Bytes that an edit completes into one character across the edge of two blocks.
TEST(RecordLayout, AnEditCanJoinBytesAcrossBlocks)
{
    FixedMeasure measure;
    RecordText text;
    RecordLayout layout(text, measure);
    layout.Reset(kTab);
    // The first block ends after 1024 bytes, with a lone E3; the next starts with a lone 81.
    layout.Changed(text.Assign(std::string(1023, 'a') + "\xe3\x81Z" + OneLineRecord(4 * RecordLayout::kLongLine)));
    ASSERT_EQ(layout.X(text.Size()), ReferenceX(text, text.Size()));
    layout.Changed(text.Replace(1025, 1026, "\x82")); // E3 81 82 is one character
    EXPECT_EQ(layout.X(text.Size()), ReferenceX(text, text.Size()));
    EXPECT_EQ(layout.X(1026), ReferenceX(text, 1026));
}

// Showing the start of a record of megabytes on one line measures about a screenful;
// a key typed in its middle measures about one block, with tabs in the line or without
// (a block with tabs is measured again only where it now starts elsewhere).
TEST(RecordLayout, LongLinesAreMeasuredOnlyWhereShownOrChanged)
{
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "with tabs" : "without tabs");
        FixedMeasure measure;
        RecordText text;
        RecordLayout layout(text, measure);
        layout.Reset(kTab);
        std::string record = OneLineRecord(10 << 20);
        for (std::size_t at = 50; tabs && at < record.size(); at += 97)
            record[at] = '\t';
        layout.Changed(text.Assign(record));

        RunsShown(layout, 0, 0, 600);
        layout.X(0);
        EXPECT_LT(measure.measured, 4096u);

        const std::size_t middle = text.Boundary(text.Size() / 2);
        layout.X(middle);
        measure.measured = 0;
        layout.Changed(text.Replace(middle, middle, "x", RecordText::Edit::Typing));
        layout.X(middle + 1);
        RunsShown(layout, 0, layout.X(middle + 1) - 300, layout.X(middle + 1) + 300);
        EXPECT_LT(measure.measured, 4096u);
        EXPECT_EQ(layout.X(middle + 1), ReferenceX(text, middle + 1));

        // Return there splits the line: both halves keep what was measured, and showing the
        // end of the first and the start of the second measures about a block again.
        measure.measured = 0;
        layout.Changed(text.Replace(middle + 1, middle + 1, "\r\n", RecordText::Edit::Typing));
        RunsShown(layout, 0, layout.X(middle + 1) - 600, layout.X(middle + 1));
        RunsShown(layout, 1, 0, 600);
        layout.X(text.LineStart(1) + 10);
        EXPECT_LT(measure.measured, 4096u);
        EXPECT_EQ(layout.X(middle + 1), ReferenceX(text, middle + 1));
        EXPECT_EQ(layout.X(text.Size()), ReferenceX(text, text.Size()));

        // And Backspace joins them again the same way.
        measure.measured = 0;
        layout.Changed(text.Replace(middle + 1, middle + 3, "", RecordText::Edit::Backspace));
        layout.X(middle + 1);
        RunsShown(layout, 0, layout.X(middle + 1) - 300, layout.X(middle + 1) + 300);
        EXPECT_LT(measure.measured, 4096u);
        EXPECT_EQ(layout.X(text.Size()), ReferenceX(text, text.Size()));
    }
}

} // namespace
