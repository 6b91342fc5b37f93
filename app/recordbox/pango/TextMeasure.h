#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Where a caret can stand in a measured piece of text, after its start: a byte offset
// from the piece's start and the x there from its left edge.
struct CaretStop {
    std::uint32_t offset;
    float x;
};

// Measures text for the record box as the font draws it. Given a piece of valid UTF-8
// without line breaks or tabs, it says where a caret can stand in it as the layout that
// draws the piece has it: at the end of each cluster (a letter with its marks, a flag, a
// ligature's letters as the layout divides it), never inside one, counted in code points
// from the piece's start, with its x from the piece's left edge. The last stop is the
// end of the piece, at its width.
class TextMeasure {
public:
    struct Stop {
        std::size_t codePoints;
        float x;
    };
    virtual ~TextMeasure() = default;
    virtual void Stops(std::string_view text, std::vector<Stop>& stops) = 0;
};

// The stops of `shown`, measured, as byte offsets into `bytes`, which shows as `shown`
// with one code point for each of its characters (a code point, or a byte that is no
// text): see TextWithPictures. Always ends with a stop at the end of `bytes`, whatever
// the measure gave.
void MeasureStops(TextMeasure& measure, std::string_view bytes, std::string_view shown, std::vector<CaretStop>& stops);

// The x of `offset` among `stops`: a stop's own, or, inside a cluster, a share of the
// cluster's width by bytes.
double XAt(const std::vector<CaretStop>& stops, std::size_t offset);

// The offset of the stop nearest to `x` (0, the piece's start, included).
std::size_t StopNearest(const std::vector<CaretStop>& stops, double x);
