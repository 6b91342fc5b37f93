#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the record box needs to know of a Unicode character beyond where characters begin
// and end (CharacterBoundaries.h): which class of characters it makes words with, from
// GLib's script and category data, and how it shows.

// The code point of the UTF-8 sequence at `at`, or -1 for a byte that starts none.
long CodePointAt(std::string_view bytes, std::size_t at);

// Word classes: a word is a run of characters of one class, as GTK's word breaks make
// Japanese words of runs of hiragana, of katakana or of kanji. Blanks are separators of
// spaces and the zero-width space; letters, digits, marks and '_' make words, by script;
// anything else (punctuation, symbols, emoji) is a mark.
enum class WordClass { Blank, Break, Letter, Hiragana, Katakana, Ideograph, Mark };
WordClass WordClassOf(long codePoint);

// The short name of a control character (0x00 to 0x1F, 0x7F), which the record box
// draws in a small frame of its own: "NUL", "SOH", ... "US", "DEL"; nullptr for any
// other byte. A tab and the line breaks are no such characters.
const char* ControlName(unsigned char byte);

// The record's bytes as valid UTF-8 text, as the box draws and measures them and as a
// screen reader reads them: one code point for each code point and for each stray byte,
// valid UTF-8 as itself, a tab and the line breaks as themselves, another control
// character as its picture (U+2400 and on, DEL as U+2421; the box draws its name in a
// frame), any other byte as U+FFFD. Never a NUL.
std::string TextWithPictures(std::string_view bytes);
