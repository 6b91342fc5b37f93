#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "app/recordbox/pango/RecordDocument.h"
#include "app/recordbox/pango/EditKey.h"
#include "app/recordbox/pango/RecordView.h"

// The record box's editing, apart from any window: the caret and the selection's anchor
// over a RecordDocument, the x that Up and Down keep to, typing over, what each key does
// (a table), selecting by words and lines, and moving or copying the selection where it
// is dropped. Every change of the text goes through here and is one undo step or joins
// the typing before it (see RecordText::Edit); the view is told of each.
class RecordEditor {
public:
    RecordEditor(RecordDocument& document, RecordView& view) : document_(document), view_(view) { }
    RecordEditor(const RecordEditor&) = delete;
    RecordEditor& operator=(const RecordEditor&) = delete;

    const RecordText& Text() const { return document_.Text(); }
    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
    std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedBytes() const;
    bool Overwrite() const { return overwrite_; }
    double Column() const { return column_; }

    // The whole text anew, the caret at its start; nothing to undo.
    void Assign(std::string bytes);
    // Bytes [from, to) replaced (clamped to the text), the caret after the new bytes.
    void Replace(std::size_t from, std::size_t to, const std::string& bytes,
                 RecordText::Edit edit = RecordText::Edit::Other);
    void InsertOverSelection(const std::string& bytes) { Replace(SelectionStart(), SelectionEnd(), bytes); }

    // The caret to `position`; with `extend`, the anchor stays. The column follows the
    // caret unless `keepColumn`.
    void MoveCaret(std::size_t position, bool extend, bool keepColumn = false);
    void Select(std::size_t anchor, std::size_t caret); // both moved to character boundaries
    void SelectAll() { Select(0, Text().Size()); }
    // Up and Down: `lines` lines on, keeping to the column.
    void MoveLines(std::ptrdiff_t lines, bool extend);

    // What a key does; false when no binding takes it (a character comes as Type then).
    bool Key(EditKey key, int modifiers);
    // A character typed (UTF-8): over the selection, or over the character after the
    // caret when typing over (never over a line break).
    void Type(const std::string& utf8);

    void Copy();
    void Cut();
    void Paste();
    void DeleteSelection();
    void Undo();
    void Redo();

    // A press that selects a whole unit (a double click a word, a triple click a line);
    // dragging on selects whole units from it.
    enum class Unit { Character, Word, Line };
    void SelectUnit(std::size_t position, Unit unit);
    void ByCharacters() { unit_ = Unit::Character; } // a press that selects no unit
    // The selection's end follows the pointer to `position`, by the units it began with.
    void ExtendSelection(std::size_t position);
    std::pair<std::size_t, std::size_t> UnitAt(std::size_t position) const; // its start and end

    // The selection dropped at `at`: moved there, or copied with `copy`, as one undo step,
    // and selected there. Dropped within itself, nothing changes; false then.
    bool DropSelection(std::size_t at, bool copy);
    // The same for bytes [start, end), whatever is selected now (a drag remembers the bytes
    // it took: the selection may have changed under it).
    bool MoveBytes(std::size_t start, std::size_t end, std::size_t at, bool copy);

private:
    struct KeyBinding;
    void Changed(const RecordText::Change& change);
    void DeleteOr(std::size_t from, std::size_t to, RecordText::Edit edit);

    RecordDocument& document_;
    RecordView& view_;
    std::size_t caret_ = 0, anchor_ = 0;
    double column_ = 0;
    bool overwrite_ = false;
    Unit unit_ = Unit::Character;
    std::size_t unitStart_ = 0, unitEnd_ = 0; // the unit that a drag began with
};
