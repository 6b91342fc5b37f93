#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/recordbox/pango/RecordText.h"
#include "app/recordbox/pango/TextMeasure.h"

// Where the characters of the record box's lines lie across the box, measured lazily and
// remembered, so that the cost of a keystroke or of showing a record does not grow with
// the length of its lines: many servers send a record of megabytes as one line.
//
// A line is measured in runs of at most a few dozen bytes, cut before ';', '(', ')' and
// blanks, and the widths of runs are remembered by their bytes: a record repeats the same
// moves (";B[pd]") over and over. A long line is also kept as blocks of about a kilobyte
// with their widths; an edit measures again only the block it falls in, and only the
// blocks up to what is asked for are ever measured.
class RecordLayout {
    struct Block {
        std::size_t length;
        double width = 0;
        bool measured = false;
        bool tabs = false; // its width then depends on where it starts:
        double phase = 0;  // where, from the tab stop before it, when it was measured
    };

public:
    RecordLayout(const RecordText& text, TextMeasure& measure) : text_(text), measure_(measure) {}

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
    // The line's width as far as it is measured, the rest estimated from what is.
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
    // Runs never cross the edge of a block, so a walk gives the same runs from whichever
    // block it starts.
    class Runs {
    public:
        bool Next(Run& run);

    private:
        friend class RecordLayout;
        Runs(RecordLayout& layout, std::size_t from, std::size_t to, double x,
             const std::vector<Block>* blocks = nullptr, std::size_t block = 0);
        RecordLayout& layout_;
        std::size_t from_, to_;
        double x_;
        const std::vector<Block>* blocks_; // a long line's blocks, or none
        std::size_t block_, blockEnd_;
    };
    // The runs of `line`; on a long line, from the block that reaches past `left` (the
    // blocks before it are passed over whole).
    Runs RunsFrom(std::size_t line, double left = 0);

    static constexpr std::size_t kLongLine = 2048; // longer lines are kept as blocks

private:
    struct Line {
        std::vector<Block> blocks;
    };

    // The runs of `line` from its first block that `pass` (given a block, measured, and
    // its left edge) does not pass over.
    template <typename Pass> Runs RunsAfter(std::size_t line, Pass pass);
    std::size_t RunEnd(std::size_t from, std::size_t to) const;
    // A run's stops, remembered by its bytes, copied into `stops`: what a caller holds
    // never points into the memory, which may be cleared.
    void RunStops(std::size_t at, std::size_t length, double x, std::vector<CaretStop>& stops);
    std::vector<Block> Blocks(std::size_t from, std::size_t to) const; // [from, to) cut into blocks
    Line& LongLine(std::size_t line);
    void Measure(Block& block, std::size_t at, double x);
    // Whether the block's width holds where it starts now, at `x`: a block with tabs is
    // measured again once it starts elsewhere from a tab stop.
    bool StillMeasured(const Block& block, double x) const;
    // An edit that moved line breaks: the long lines it falls in keep the blocks it did
    // not touch, and those after it move to their new numbers.
    void LinesChanged(const RecordText::Change& change);

    const RecordText& text_;
    TextMeasure& measure_;
    float tab_ = 64;
    struct RunHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    std::unordered_map<std::string, std::vector<CaretStop>, RunHash, std::equal_to<>> runs_;
    std::unordered_map<std::size_t, Line> lines_; // long lines, by line number
    std::optional<std::pair<std::size_t, double>> lastX_; // the last position asked for, and its x
};
