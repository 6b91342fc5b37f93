#pragma once

#include <string_view>
#include <vector>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/pango/RecordText.h"
#include "app/recordbox/pango/TextMeasure.h"

// Fonts of fixed widths for the record box's layout: 8 for a character of ASCII, 16 for
// any other. Each counts the bytes it is given, to show how much a step measures.

// A stop after every code point, as a font without clusters would have them.
class CodePointMeasure : public TextMeasure {
public:
    std::size_t measured = 0;
    void Stops(std::string_view text, std::vector<Stop>& stops) override
    {
        measured += text.size();
        stops.clear();
        float x = 0;
        for (std::size_t i = 0, n = 0; i < text.size(); i += CharacterLength(text, i))
            stops.push_back(Stop{++n, x += text[i] & 0x80 ? 16.0f : 8.0f});
    }
};

// Clusters as a real font's layout makes them: a combining mark (U+0300 to U+036F), a
// voicing mark (U+3099, U+309A, U+FF9E, U+FF9F), a variation selector, a skin tone, a
// joiner and what it joins, the second of two regional indicators are drawn with what
// comes before them, no wider, and no caret stands before them.
class ClusterMeasure : public TextMeasure {
public:
    std::size_t measured = 0;
    static bool Joins(long before, long c)
    {
        const bool indicator = c >= 0x1F1E6 && c <= 0x1F1FF, indicatorBefore = before >= 0x1F1E6 && before <= 0x1F1FF;
        return (c >= 0x300 && c <= 0x36F) || c == 0x3099 || c == 0x309A || c == 0xFF9E || c == 0xFF9F || c == 0xFE0F ||
               (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x200D || before == 0x200D || (indicator && indicatorBefore);
    }
    void Stops(std::string_view text, std::vector<Stop>& stops) override
    {
        measured += text.size();
        stops.clear();
        float x = 0;
        long before = -2, pairedIndicator = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i), ++n) {
            const long c = CodePointAt(text, i);
            // A third indicator starts a flag of its own.
            const bool joins = n > 0 && Joins(before, c) && !(pairedIndicator && c >= 0x1F1E6 && c <= 0x1F1FF);
            pairedIndicator = joins && c >= 0x1F1E6 && c <= 0x1F1FF;
            if (n > 0 && !joins)
                stops.push_back(Stop{n, x});
            if (!joins)
                x += c >= 0 && c < 0x80 ? 8.0f : 16.0f;
            before = c;
        }
        if (n > 0)
            stops.push_back(Stop{n, x});
    }
};
