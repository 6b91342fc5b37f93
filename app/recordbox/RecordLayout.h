#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/recordbox/RecordText.h"

// Measures text for the record box: for a piece of valid UTF-8 without line breaks or
// tabs, where each character's right edge lies, from the piece's left edge.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual void RightEdges(std::string_view text, std::vector<float>& edges) = 0;
};

// The shown form of a record's bytes: a character that is valid UTF-8 as itself, a
// control character as its picture (U+2400 and on), any other byte as U+FFFD. (The box
// draws control characters itself and measures none of them.)
std::string ShownText(std::string_view bytes);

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
public:
    RecordLayout(const RecordText& text, TextMeasure& measure) : text_(text), measure_(measure) {}

    // After the font changed: everything is measured anew; `tab` is a tab stop's width.
    // A control character (see ControlName) is a run of its own, half a tab stop wide,
    // where the box draws its name in a frame.
    void Reset(float tab);
    float ControlWidth() const { return tab_ / 2; }
    void Changed(const RecordText::Change& change);

    // x of `position` (a character boundary) on its line.
    double X(std::size_t position);
    // The character boundary on `line` nearest to `x`.
    std::size_t PositionAt(std::size_t line, double x);
    // The line's width as far as it is measured, the rest estimated from what is.
    double EstimatedWidth(std::size_t line);

    // The runs of `line` that reach into [left, right): their first byte, length, left
    // edge, and each character's right edge from that left edge.
    using RunVisitor = std::function<void(std::size_t at, std::size_t length, double x, const std::vector<float>& edges)>;
    void VisitRuns(std::size_t line, double left, double right, const RunVisitor& visit);

    static constexpr std::size_t kLongLine = 2048; // longer lines are kept as blocks

private:
    struct Block {
        std::size_t length;
        double width = 0;
        bool measured = false;
        bool tabs = false; // its width then depends on where it starts
    };
    struct Line {
        std::vector<Block> blocks;
    };

    using RunWalker = std::function<bool(std::size_t at, std::size_t length, double x, const std::vector<float>& edges)>;
    // Where a walk along a line starts: a byte, its x, and its block (kShortLine when the
    // line is not kept as blocks).
    struct Cursor {
        std::size_t from;
        double x;
        std::size_t block;
    };
    static constexpr std::size_t kShortLine = static_cast<std::size_t>(-1);

    // Calls `visit` for each run of [from, to) from x onward until it returns false.
    // Returns the x where the walk stopped.
    double Walk(std::size_t from, std::size_t to, double x, const RunWalker& visit);
    // Passes over the line's blocks, measuring them, while `pass` says so.
    Cursor Skip(std::size_t line, const std::function<bool(const Block&, double left)>& pass);
    // Walks the line's runs from `cursor` to its end, until `visit` returns false.
    void WalkOn(std::size_t line, Cursor cursor, const RunWalker& visit);
    std::size_t RunEnd(std::size_t from, std::size_t to) const;
    const std::vector<float>& RunEdges(std::size_t at, std::size_t length, double x);
    std::vector<Block> Blocks(std::size_t from, std::size_t to) const; // [from, to) cut into blocks
    Line& LongLine(std::size_t line);
    void Measure(Block& block, std::size_t at, double x);

    const RecordText& text_;
    TextMeasure& measure_;
    float tab_ = 64;
    struct RunHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    std::unordered_map<std::string, std::vector<float>, RunHash, std::equal_to<>> runs_;
    std::unordered_map<std::size_t, Line> lines_; // long lines, by line number
    std::vector<float> tabEdges_;
    std::optional<std::pair<std::size_t, double>> lastX_; // the last position asked for, and its x
};
