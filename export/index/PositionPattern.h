#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A position to look for: the stones of a rectangle of the board, each point black,
// white, empty or either, written as text that the command line and the index page's
// address share:
//   SIZE ":" COLUMN "," ROW ":" ROWS [":swap"]
//   SIZE   the board, "19" or "19x13" (width x height)
//   COLUMN, ROW  the rectangle's top left point, counted from 0 at the board's top left
//   ROWS   the rectangle's rows from the top, joined by "/", each a character a point:
//          "x" black, "o" white, "." empty, "-" either (anything)
//   ":swap" the colours may also be the other way round
// e.g. the upper left corner "19:0,0:...../...../..o../...x./....." (4-4 point, 3-3 invasion).
struct PositionPattern {
    int width = 19, height = 19;
    int left = 0, top = 0;
    int columns = 0, rows = 0;
    std::string cells; // rows * columns of 'x', 'o', '.', '-', row by row
    bool swapColours = false;
};

// The pattern the text names, or nothing with `error` saying what is wrong.
std::optional<PositionPattern> ParsePositionPattern(std::string_view text, std::string& error);
std::string PositionPatternText(const PositionPattern& pattern);

struct PatternHit {
    long move = 0;   // the moves played (passes too) when the position first stood
    int variant = 0; // which of the pattern's turnings (symmetry * 2 + colours swapped)
    // The next move played from there: the pattern's point (row * columns + column) it
    // fell on, or kElsewhere (outside the rectangle), kPass, kNone (the game ends there,
    // or its next node plays no move); and its colour in the pattern's own colours.
    static constexpr int kElsewhere = -1, kPass = -2, kNone = -3;
    int next = kNone;
    int nextSign = 0; // 1 black, 2 white
};

// A game matches when, after some node of its main line (or at its start), the points
// of the rectangle hold the pattern in one of its eight turnings on the board (four on
// a board that is not square), its colours swapped too when the pattern says so. Only
// games on a board of the pattern's size can match.
class PatternMatcher {
public:
    explicit PatternMatcher(const PositionPattern& pattern);
    // The first node where the game's code (MoveCode.h) holds the pattern.
    std::optional<PatternHit> Find(int width, int height, std::string_view moveCode) const;

private:
    struct Need {
        int variant;
        signed char value; // 0 empty, 1 black, 2 white
    };
    PositionPattern pattern_;
    int variants_ = 0;
    std::vector<int> firstNeed_; // for each point, its needs' start in needs_ (size points + 1)
    std::vector<Need> needs_;
    std::vector<int> initialMismatch_;
    std::vector<std::vector<int>> cellAt_; // for each variant and point, the pattern's point or -1
};

// The point that turning `symmetry` (0-7: 4 swaps columns and rows, then 1 mirrors the
// columns and 2 the rows) puts (x, y) on.
std::pair<int, int> TurnedPoint(int symmetry, int x, int y, int width, int height);
