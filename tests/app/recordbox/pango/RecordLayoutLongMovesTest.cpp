// Long moves on a long line of text that rarely repeats: Ctrl+End, Select All, Ctrl+Home,
// the view scrolled to the end and a click there, a screen reader asking where the last
// character lies. What they measure must not grow with the line, and what is drawn must
// lie where the caret and the mouse find it, though the text before it is estimated.
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/pango/RecordLayout.h"

namespace {

constexpr float kTab = 64;

// A font that kerns: 8 for a character of ASCII, 16 for any other, and ']' drawn 2 closer
// to a small letter before it ("[pd]"). Characters measured apart are not kerned so, and
// estimates from them are off where the runs are measured. Counts its calls.
class KerningMeasure : public TextMeasure {
public:
    std::size_t calls = 0;
    void Stops(std::string_view text, std::vector<Stop>& stops) override
    {
        ++calls;
        stops.clear();
        float x = 0;
        char before = 0;
        for (std::size_t i = 0, n = 0; i < text.size(); i += CharacterLength(text, i)) {
            x += text[i] & 0x80 ? 16.0f : (text[i] == ']' && before >= 'a' && before <= 'z' ? 6.0f : 8.0f);
            before = text[i];
            stops.push_back(Stop{++n, x});
        }
    }
};

// Words of a Japanese game's comments in Shift-JIS: bytes that are no UTF-8, or that
// happen to make a character of it here and there.
const char* const kShiftJisWords[] = {
    "\x8d\x95",
    "\x94\x92",
    "\x8e\xe8",
    "\x97\xc7\x82\xa2",
    "\x88\xab\x8e\xe8",
    "\x8d\x44\x8e\xe8",
    "\x92\x86\x89\x9b",
    "\x89\x45\x8f\xe3",
    "\x8d\xb6\x89\xba",
    "\x90\xaf",
    "\x8f\xac\x96\xda",
    "\x8e\x4f\x81\x58",
    "\x92\xe8\x90\xce",
    "\x91\xc5\x82\xbf\x8d\x9e\x82\xdd",
    "\x92\x6e\x8d\x87\x82\xa2",
    "\x8c\xfa\x82\xdd",
    "\x8d\x55\x82\xdf",
    "\x8e\xe7\x82\xe8",
    "\x8e\x80\x8a\x88",
    "\x8d\x85",
    "\x8f\x9f\x82\xbf",
    "\x95\x89\x82\xaf",
    "\x93\xf1\x96\xda\x94\xbc",
    "\x93\x8a\x97\xb9",
    "\x8e\x9f\x82\xcc\x88\xea\x8e\xe8",
    "\x82\xb1\x82\xb1\x82\xc5",
    "\x91\xe5\x82\xab\x82\xa2",
    "\x96\x7b\x8e\xe8",
    "\x82\xc5\x82\xb7",
    "\x8c\x60\x90\xa8",
};

// Moves at varied points and a comment after every tenth: of Shift-JIS words, or of stray
// bytes, tabs and a few hundred kanji.
std::string VariedLine(std::size_t size, bool shiftJis)
{
    std::mt19937 random(38);
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::string record = "(;GM[1]FF[4]SZ[19]";
    for (std::size_t i = 0; record.size() < size; ++i) {
        record += i % 2 ? ";W[" : ";B[";
        record += static_cast<char>('a' + pick(19));
        record += static_cast<char>('a' + pick(19));
        record += ']';
        if (i % 10 != 9)
            continue;
        record += "C[";
        for (unsigned k = 8 + pick(24); k > 0; --k)
            if (shiftJis)
                record += kShiftJisWords[pick(std::size(kShiftJisWords))];
            else if (const unsigned kind = pick(10); kind < 2)
                record += '\t';
            else if (kind < 4) {
                const unsigned c = 0x4E00 + pick(300);
                record += static_cast<char>(0xE0 | (c >> 12));
                record += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                record += static_cast<char>(0x80 | (c & 0x3F));
            } else
                record += static_cast<char>(kind < 7 ? 0x80 + pick(0x40) : 0xF8 + pick(8)); // never UTF-8
        record += ']';
    }
    record.resize(size);
    return record;
}

// The runs drawn in a view of the box's width with the caret at `x`, as the box places it
// (three quarters of the way across).
std::vector<RecordLayout::Run> Drawn(RecordLayout& layout, double x)
{
    const double left = std::max(0.0, x - 420), right = left + 560;
    std::vector<RecordLayout::Run> shown;
    RecordLayout::Runs runs = layout.RunsFrom(0, left);
    for (RecordLayout::Run run; runs.Next(run) && run.x < right;)
        if (run.Right() > left)
            shown.push_back(run);
    return shown;
}

enum Move { kEnd, kHome, kSelectAll, kScrollEnd, kClick, kReader, kMoves };
const char* const kNames[kMoves] = {"Ctrl+End",      "Ctrl+Home",     "Select All",
                                    "scroll to end", "a click there", "a screen reader"};

struct Moved {
    std::size_t calls[kMoves] = {};
    std::vector<RecordLayout::Run> drawn; // the view after each move, for the checks below
};

// Each move on a layout just filled and drawn at its start, as the box does it; the
// measures each costs.
Moved Moves(const std::string& bytes)
{
    Moved moved;
    const auto fresh = [&](auto&& move) {
        KerningMeasure measure;
        RecordText text;
        RecordLayout layout(text, measure);
        layout.Reset(kTab);
        layout.Changed(text.Assign(bytes));
        Drawn(layout, 0);
        measure.calls = 0;
        move(layout, text, measure);
    };
    const auto view = [&](RecordLayout& layout, double x) {
        const std::vector<RecordLayout::Run> drawn = Drawn(layout, x);
        moved.drawn.insert(moved.drawn.end(), drawn.begin(), drawn.end());
    };
    fresh([&](RecordLayout& layout, const RecordText& text, KerningMeasure& measure) {
        const double end = layout.X(text.Size());
        view(layout, end);
        EXPECT_EQ(layout.X(text.Size()), end) << "drawing the view moved the caret";
        moved.calls[kEnd] = measure.calls;
        measure.calls = 0;
        view(layout, layout.X(0));
        moved.calls[kHome] = measure.calls;
    });
    fresh([&](RecordLayout& layout, const RecordText& text, KerningMeasure& measure) {
        const double end = layout.X(text.Size()); // the caret, and the selection's ends
        layout.X(0);
        view(layout, end);
        moved.calls[kSelectAll] = measure.calls;
    });
    fresh([&](RecordLayout& layout, const RecordText&, KerningMeasure& measure) {
        const double end = layout.EstimatedWidth(0); // the scroll bar's range
        view(layout, end);
        moved.calls[kScrollEnd] = measure.calls;
        measure.calls = 0;
        layout.X(layout.PositionAt(0, end - 200));
        moved.calls[kClick] = measure.calls;
    });
    fresh([&](RecordLayout& layout, const RecordText& text, KerningMeasure& measure) {
        const std::size_t last = text.PreviousCharacter(text.Size()); // its extents, and a point
        layout.PositionAt(0, layout.X(last) - (layout.X(text.Size()) - layout.X(last)) * 8);
        moved.calls[kReader] = measure.calls;
    });
    return moved;
}

// The measures of each move are about a view's and the blocks before it, and the
// characters not seen before: the same on a line of 4 MB as on one of 1 MB.
TEST(RecordLayoutLongMoves, MeasuresDoNotGrowWithTheLine)
{
    for (const bool shiftJis : {true, false}) {
        SCOPED_TRACE(shiftJis ? "Shift-JIS comments" : "stray bytes, tabs and kanji");
        const Moved small = Moves(VariedLine(1 << 20, shiftJis)), large = Moves(VariedLine(4 << 20, shiftJis));
        for (int move = 0; move < kMoves; ++move) {
            EXPECT_LE(large.calls[move], small.calls[move] + small.calls[move] / 4 + 16) << kNames[move];
            EXPECT_LT(small.calls[move], 1024u) << kNames[move];
        }
    }
}

// Wherever a move leaves the view, each run drawn lies where the caret finds its start
// and a click just right of it finds it, though the text before is estimated; measured
// as a whole, the line ends where the runs do.
TEST(RecordLayoutLongMoves, WhatIsDrawnIsWhereTheCaretAndTheMouseFindIt)
{
    KerningMeasure measure;
    RecordText text;
    RecordLayout layout(text, measure);
    layout.Reset(kTab);
    layout.Changed(text.Assign(VariedLine(1 << 20, false)));
    const auto check = [&](double x) {
        for (const RecordLayout::Run& run : Drawn(layout, x)) {
            ASSERT_EQ(layout.X(run.at), run.x) << "run at " << run.at;
            ASSERT_EQ(layout.PositionAt(0, run.x + 1), run.at) << "run at " << run.at;
        }
    };
    check(layout.X(text.Size()));                    // Ctrl+End
    check(layout.X(text.Boundary(text.Size() / 3))); // a caret in the middle
    // The caret's x asked again once the scroll bar took the view elsewhere before it and
    // the text there was measured: where the caret is drawn.
    layout.X(text.Size());
    Drawn(layout, layout.EstimatedWidth(0) / 5);
    const std::vector<RecordLayout::Run> atEnd = Drawn(layout, layout.X(text.Size()));
    ASSERT_FALSE(atEnd.empty());
    EXPECT_EQ(layout.X(text.Size()), atEnd.back().Right());
    check(layout.EstimatedWidth(0));                           // the scroll bar at its end
    const std::size_t middle = text.Boundary(text.Size() / 2); // typing there
    layout.Changed(text.Replace(middle, middle, "B[\t", RecordText::Edit::Typing));
    check(layout.X(middle + 3));
    check(layout.X(text.Size()));

    double right = 0;
    RecordLayout::Runs runs = layout.RunsFrom(0);
    for (RecordLayout::Run run; runs.Next(run);)
        right = run.Right();
    EXPECT_EQ(layout.X(text.Size()), right);
    EXPECT_EQ(layout.EstimatedWidth(0), right);
}

} // namespace
