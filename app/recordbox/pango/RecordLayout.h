#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/recordbox/pango/CharacterWidths.h"
#include "app/recordbox/pango/LineAdvance.h"
#include "app/recordbox/pango/RecordText.h"
#include "app/recordbox/pango/TextMeasure.h"

// Where the characters of the record box's lines lie across the box, measured lazily and
// remembered, so that the cost of a keystroke, of showing a record or of a caret sent to
// its end does not grow with the length of its lines: many servers send a record of
// megabytes as one line.
//
// A line is measured in runs of at most a few dozen bytes, cut before ';', '(', ')' and
// blanks, and the widths of runs are remembered by their bytes: a record repeats the same
// moves (";B[pd]") over and over. A long line is also kept as blocks of about a kilobyte,
// each with where it ends from where it starts (see LineAdvance), and where each block
// starts, worked out from the line's start as far as asked for. The blocks that are drawn,
// and those just before a position asked for, are measured run by run; the others are
// estimated from the widths of their characters (CharacterWidths), in one pass over their
// bytes, so a caret at the end of ten megabytes costs that pass once and no measure of
// what lies before it. An edit takes back only the block it falls in, and where the blocks
// after it start.
class RecordLayout {
    enum class Known : unsigned char { Nothing, Estimated, Measured };
    struct Block {
        std::size_t length;
        LineAdvance advance{};
        Known known = Known::Nothing;
    };
    // A long line: its blocks, and where each starts (bytes from the line's start, and x),
    // known for the first `atKnown` and `xKnown` of them (one more than the blocks: the
    // last is where the line ends).
    struct Line {
        std::vector<Block> blocks;
        std::vector<std::size_t> at{0};
        std::vector<double> x{0};
        std::size_t atKnown = 1, xKnown = 1;
        // The blocks from `block` on were replaced.
        void Reshaped(std::size_t block);
        // Block `block` got another advance: where those after it start is to be worked
        // out again.
        void Moved(std::size_t block) { xKnown = std::min(xKnown, block + 1); }
    };

public:
    RecordLayout(const RecordText& text, TextMeasure& measure) : text_(text), measure_(measure), widths_(measure) { }

    // After the font changed: everything is measured anew; `tab` is a tab stop's width.
    // A control character (see ControlName) is a run of its own, half a tab stop wide,
    // where the box draws its name in a frame.
    void Reset(float tab);
    float ControlWidth() const { return tab_ / 2; }
    // After every change of the text (RecordDocument sees to it).
    void Changed(const RecordText::Change& change);

    // x of `position` (a character boundary) on its line.
    double X(std::size_t position);
    // The character boundary on `line` nearest to `x`, where the font draws one: never
    // inside a cluster as drawn.
    std::size_t PositionAt(std::size_t line, double x);
    // The line's width as far as it is measured or estimated, the rest estimated from that.
    double EstimatedWidth(std::size_t line);

    // A piece of a line measured as one: its first byte, its length, its left edge, and
    // where a caret can stand in it as the font draws it (see TextMeasure).
    struct Run {
        std::size_t at = 0, length = 0;
        double x = 0;
        std::vector<CaretStop> stops;
        double Right() const { return x + (stops.empty() ? 0.0 : stops.back().x); }
    };

    // The runs of a line, from left to right, measured as they are reached:
    //     for (RecordLayout::Run run; runs.Next(run);) ...
    // Runs never cross the edge of a block, and each block's runs start where the layout
    // puts the block, so a walk gives the same runs from whichever block it starts.
    class Runs {
    public:
        bool Next(Run& run);

    private:
        friend class RecordLayout;
        Runs(RecordLayout& layout, std::size_t from, std::size_t to, double x, Line* line = nullptr,
             std::size_t block = 0);
        RecordLayout& layout_;
        std::size_t from_, to_;
        double x_;
        Line* line_; // a long line's blocks, or none
        std::size_t lineStart_, block_, blockEnd_;
    };
    // The runs of `line`; on a long line, from the block that reaches past `left` (the
    // blocks before it are passed over whole).
    Runs RunsFrom(std::size_t line, double left = 0);

    static constexpr std::size_t kLongLine = 2048; // longer lines are kept as blocks
    static constexpr std::size_t kBlock = 1024;    // bytes of a block, about
    // How far before a position asked for the text is measured rather than estimated:
    // wider than any view, so that drawing the view around a caret moves nothing.
    static constexpr double kSteady = 4096;

private:
    std::size_t RunEnd(std::size_t from, std::size_t to) const;
    // A run's stops, remembered by its bytes, copied into `stops`: what a caller holds
    // never points into the memory, which may be cleared.
    void RunStops(std::size_t at, std::size_t length, double x, std::vector<CaretStop>& stops);
    void Remember(std::string_view bytes, const std::vector<CaretStop>& stops);
    std::vector<Block> Blocks(std::size_t from, std::size_t to) const; // [from, to) cut into blocks
    Line& LongLine(std::size_t line);

    // Where a long line's block starts (bytes from the line's start; x), worked out as far
    // as that, the blocks before it estimated where they are not measured.
    std::size_t BlockAt(Line& line, std::size_t block);
    double BlockX(Line& line, std::size_t start, std::size_t block);
    std::size_t BlockOfByte(Line& line, std::size_t offset);       // from the line's start
    std::size_t BlockOfX(Line& line, std::size_t start, double x); // measures those near x
    void Estimate(Line& line, std::size_t start, std::size_t block);
    void Measure(Line& line, std::size_t start, std::size_t block);
    // Measures the block and those before it within kSteady.
    void Steady(Line& line, std::size_t start, std::size_t block);
    // An edit that moved line breaks: the long lines it falls in keep the blocks it did
    // not touch, and those after it move to their new numbers.
    void LinesChanged(const RecordText::Change& change);

    const RecordText& text_;
    TextMeasure& measure_;
    CharacterWidths widths_;
    float tab_ = 64;
    struct RunHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    using RunMemory = std::unordered_map<std::string, std::vector<CaretStop>, RunHash, std::equal_to<>>;
    // The runs measured lately and before: when the first fills it becomes the second, so
    // the runs in use stay and only those unused for a while are forgotten.
    RunMemory recent_, older_;
    std::unordered_map<std::size_t, Line> lines_;         // long lines, by line number
    std::optional<std::pair<std::size_t, double>> lastX_; // the last position asked for, and its x
};
