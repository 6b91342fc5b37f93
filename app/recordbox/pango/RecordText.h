#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/recordbox/pango/CharacterBoundaries.h"

// The text held by the record box: the record's bytes exactly as they came, where its
// lines start, how the caret steps over its characters, and what can be undone. Plain
// C++ over bytes, so that every rule here is tested without a window.
//
// Lines end at CR LF, CR or LF, as the record has them. Characters are grapheme
// clusters of UTF-8 sequences (a letter with its combining marks, an emoji with its
// modifiers and joined pictographs; see CharacterBoundaries.h); a byte that starts no
// valid sequence (Shift-JIS, stray bytes) is a character of its own, so every byte can
// be reached, selected and deleted. Words are runs of one class of characters (letters; hiragana, katakana or
// kanji; marks).
class RecordText {
public:
    // What one replacement did: bytes [at, at + removed) became [at, at + inserted).
    // The caret goes after the new bytes.
    struct Change {
        std::size_t at = 0, removed = 0, inserted = 0;
        std::size_t line = 0;      // the line that holds `at`
        bool linesChanged = false; // line breaks came or went
        // The lines the change falls in: lines [firstLine, firstLine + linesRemoved] of
        // the text before it became [firstLine, firstLine + linesInserted]; those before
        // are as they were, those after moved by the difference.
        std::size_t firstLine = 0, linesRemoved = 0, linesInserted = 0;
        bool whole = false; // the whole text was replaced
    };

    Change Assign(std::string bytes); // forgets what could be undone
    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

    std::size_t LineCount() const { return starts_.size(); }
    std::size_t LineStart(std::size_t line) const { return starts_[line]; }
    std::size_t LineEnd(std::size_t line) const; // where its line break begins
    std::size_t LineOf(std::size_t position) const;

    // Caret steps; a line break (CR LF too) is one character.
    std::size_t NextCharacter(std::size_t position) const;
    std::size_t PreviousCharacter(std::size_t position) const;
    // One code point back (CR LF still one): what Backspace removes, a combining mark
    // alone, as in GTK's text boxes.
    std::size_t PreviousCodePoint(std::size_t position) const;
    std::size_t NextWord(std::size_t position) const;     // to the start of the next word
    std::size_t PreviousWord(std::size_t position) const; // to the start of this or the previous word
    std::size_t WordStart(std::size_t position) const;    // of the word (or run of marks) at position
    std::size_t WordEnd(std::size_t position) const;
    // The nearest character boundary at or before `position`.
    std::size_t Boundary(std::size_t position) const;

    // What made an edit, for grouping undo steps: typing, typing over (overwrite),
    // Backspace and Delete each continue the previous step of the same kind when they
    // carry straight on from it, as in the platform's text boxes; anything else is a step
    // of its own.
    enum class Edit { Other, Typing, Backspace, Delete, Overwrite };

    // Replaces bytes [from, to) with `with`. A replacement that changes nothing (nothing
    // removed, nothing put in) is no undo step and leaves what can be redone.
    Change Replace(std::size_t from, std::size_t to, std::string_view with, Edit edit = Edit::Other);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Undoes (redoes) the last step.
    Change Undo();
    Change Redo();
    // What Undo (Redo) would replace, before it does: `at`, `removed` and `inserted`.
    Change NextUndo() const;
    Change NextRedo() const;

private:
    struct Step {
        std::size_t at;
        std::string removed, inserted;
        Edit edit;
    };

    Change Apply(std::size_t from, std::size_t to, std::string_view with);
    bool StartsLine(std::size_t position) const;
    static std::vector<std::size_t> ScanLineStarts(const std::string& bytes);

    std::string bytes_;
    CharacterBoundaries boundaries_;
    std::vector<std::size_t> starts_{0};
    std::vector<Step> undo_, redo_;
};

// How many bytes the character starting at `at` takes: the length of a valid UTF-8
// sequence, else 1.
std::size_t CharacterLength(std::string_view bytes, std::size_t at);
