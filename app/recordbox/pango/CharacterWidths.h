#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/recordbox/pango/LineAdvance.h"
#include "app/recordbox/pango/TextMeasure.h"

// How wide each character is as the font draws it, to tell where a long line's text lies
// before it is measured run by run: a line of megabytes is estimated in one pass over its
// bytes, with no measure of the font but for characters not seen before, a batch of them
// at a time. What the layout draws is always measured; an estimate only places the text
// that is not drawn, so that a caret at a line's end needs no measure of all before it.
//
// At most kLearned characters are measured (a font loads each one's glyph to measure it);
// any other is given the mean width of those of its kind (wide or not), so the measures
// never grow with a line's length. Kanji are about as wide as each other.
class CharacterWidths {
public:
    explicit CharacterWidths(TextMeasure& measure) : measure_(measure) { }

    // After the font changed.
    void Reset(double tab, double controlWidth);
    // Where `bytes` (no line breaks) end, from where they start, as the layout would put
    // them with these widths (tabs and controls as it has them).
    LineAdvance Estimate(std::string_view bytes);

    static constexpr std::size_t kLearned = 1024;
    static constexpr std::size_t kBatch = 128; // characters measured in one piece

private:
    LineAdvance Sum(std::string_view bytes); // the characters not known yet put aside
    float Known(long codePoint) const;       // NaN while not learned, below 0 while put aside
    float& Slot(long codePoint);
    void LearnPending();
    void MeasureBatch(std::string& batch, std::vector<long>& codePoints);
    float MeasureAlone(long codePoint);
    void Learned(long codePoint, double width);
    float Mean(long codePoint) const;

    TextMeasure& measure_;
    double tab_ = 64, control_ = 32;
    std::vector<float> plane_;               // the Basic Multilingual Plane, by code point
    std::unordered_map<long, float> others_; // beyond it
    std::vector<long> pending_;              // met in this estimate, not known yet
    std::size_t learned_ = 0;
    double sums_[2] = {0, 0}; // of the learned, by kind: wide or not
    std::size_t counts_[2] = {0, 0};
    std::vector<TextMeasure::Stop> stops_;
};
