#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The record box's text as characters, for assistive technology (screen readers), which
// counts in characters where the box counts bytes. A character here is one code point: a
// valid UTF-8 sequence, or any other byte on its own (read as U+FFFD, see
// TextWithPictures), so that every byte of the record lies in exactly one character.

// Converts between byte and character offsets of the record without counting from its
// start every time: it remembers, as it counts, the character offset of a byte every
// few kilobytes, and keeps them across edits. Nothing is counted until asked, so a box
// that no screen reader reads costs nothing; a record of megabytes on one line is
// counted once, and later questions and edits count only a few kilobytes.
class CharacterIndex {
public:
    // How many characters start before `byte`.
    std::size_t CharacterAt(std::string_view bytes, std::size_t byte);
    // Where character `character` starts (the size of the text past the last).
    std::size_t ByteAt(std::string_view bytes, std::size_t character);

    // The characters that replacing bytes [at, at + removed) can change, in bytes: from
    // SpanStart(at) to SpanEnd(at + removed), before the edit and after it (with the new
    // end). Bytes that are no text can join the bytes put in next to them into a
    // character, or leave one, so the span can reach up to three bytes beyond the edit
    // on each side; an edit between whole characters is its own span.
    static std::size_t SpanStart(std::string_view bytes, std::size_t at);
    static std::size_t SpanEnd(std::string_view bytes, std::size_t end);

    // After bytes [from, oldEnd), `oldCharacters` characters, became [from, newEnd) of
    // `bytes` (from and the ends as the Span functions give them): keeps what it knew
    // before `from`, moves what it knew after, and counts the new characters, which it
    // returns.
    std::size_t Replaced(std::string_view bytes, std::size_t from, std::size_t oldEnd, std::size_t newEnd,
                         std::size_t oldCharacters);

    void Clear() { marks_.assign(1, Mark{}); } // forgets what it counted

private:
    // A character start and its character offset. Marks are left about kStep bytes apart
    // where counting has passed.
    struct Mark {
        std::size_t byte = 0, character = 0;
    };
    static constexpr std::size_t kStep = 4096;

    // Counts on from the mark at `index` while `more(mark)` holds for where it has got
    // to, leaving marks behind; where it stopped.
    template <typename More> Mark CountFrom(std::string_view bytes, std::size_t index, More more);

    std::vector<Mark> marks_{Mark{}};
};
