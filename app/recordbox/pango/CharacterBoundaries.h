#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Where the characters of the record's bytes begin and end, as the user sees characters
// (grapheme clusters): a letter with its combining marks, a kana with its voicing mark
// (ｶﾞ too), a Hangul syllable of jamo, a flag of two regional indicators, an emoji with
// its modifiers and joined pictographs, CR LF. Pango's rules decide, over a short
// stretch of bytes around the position asked about, so that the answer costs the same on
// a line of ten megabytes as on a short one. A byte that starts no valid UTF-8 sequence is
// a character of its own (marks after it join it, as they join U+FFFD); nothing joins a
// line break or a control character.
//
// The stretch starts and ends where a boundary is certain from the two characters on
// either side of it: between two ASCII characters (but CR LF), around a control, or
// between two kana or kanji. In a text with none of those for a long way (a line of flags,
// say), a boundary is also put at the first character of every few hundred bytes that
// has none of them in the few hundred bytes before it, so a cluster longer than that is
// cut there, the same way whichever position is asked about.

//
// The boundaries of the last stretch read are kept, so that a walk over characters (a
// word, a run being laid out) reads each stretch once; they are forgotten when the bytes
// change.
class CharacterBoundaries {
public:
    // The first boundary after `position` (the size at the end).
    std::size_t Next(std::string_view bytes, std::size_t position) const;
    // The last boundary before `position` (0 at the start).
    std::size_t Previous(std::string_view bytes, std::size_t position) const;
    // The last boundary at or before `position`.
    std::size_t AtOrBefore(std::string_view bytes, std::size_t position) const;
    // After the bytes changed.
    void Forget() const { first_ = last_ = 0; }

private:
    // The boundaries of the stretch [first_, last_) that holds `at` (read unless kept).
    const std::vector<std::size_t>& Around(std::string_view bytes, std::size_t at) const;

    mutable std::size_t first_ = 0, last_ = 0;
    mutable std::vector<std::size_t> found_; // first_ and last_ included
};
