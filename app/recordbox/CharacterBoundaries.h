#pragma once

#include <cstddef>
#include <string_view>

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

// The first boundary after `position` (the size at the end).
std::size_t NextBoundary(std::string_view bytes, std::size_t position);
// The last boundary before `position` (0 at the start).
std::size_t PreviousBoundary(std::string_view bytes, std::size_t position);
// The last boundary at or before `position`.
std::size_t BoundaryAtOrBefore(std::string_view bytes, std::size_t position);
