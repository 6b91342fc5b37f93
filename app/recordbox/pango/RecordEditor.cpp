#include "app/recordbox/pango/RecordEditor.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

using Edit = RecordText::Edit;

} // namespace

// What a key does: a binding holds when the modifiers held, less those it allows either
// way, are the ones it names. The first that holds is taken. Where Shift is allowed, it
// extends the selection (or, for Tab, goes backwards).
struct RecordEditor::KeyBinding {
    EditKey key;
    int modifiers;
    int either; // modifiers allowed either way
    void (*action)(RecordEditor& editor, bool shift);
};

bool RecordEditor::Key(EditKey key, int modifiers)
{
    using E = RecordEditor;
    using K = EditKey;
    constexpr int none = EditModifier::kNone, ctrl = EditModifier::kCtrl, shift = EditModifier::kShift,
                  alt = EditModifier::kAlt;
    static const KeyBinding bindings[] = {
        // Moving the caret; with a selection and no Shift, Left and Right go to its ends.
        {K::Left, none, shift,
         [](E& e, bool s) {
             e.MoveCaret(e.HasSelection() && !s ? e.SelectionStart() : e.Text().PreviousCharacter(e.caret_), s);
         }},
        {K::Left, ctrl, shift,
         [](E& e, bool s) {
             e.MoveCaret(e.HasSelection() && !s ? e.SelectionStart() : e.Text().PreviousWord(e.caret_), s);
         }},
        {K::Right, none, shift,
         [](E& e, bool s) {
             e.MoveCaret(e.HasSelection() && !s ? e.SelectionEnd() : e.Text().NextCharacter(e.caret_), s);
         }},
        {K::Right, ctrl, shift,
         [](E& e, bool s) { e.MoveCaret(e.HasSelection() && !s ? e.SelectionEnd() : e.Text().NextWord(e.caret_), s); }},
        {K::Up, none, shift | ctrl, [](E& e, bool s) { e.MoveLines(-1, s); }},
        {K::Down, none, shift | ctrl, [](E& e, bool s) { e.MoveLines(1, s); }},
        {K::PageUp, none, shift | ctrl,
         [](E& e, bool s) {
             e.view_.ScrollPage(-1);
             e.MoveLines(-static_cast<std::ptrdiff_t>(e.view_.PageLines()), s);
         }},
        {K::PageDown, none, shift | ctrl,
         [](E& e, bool s) {
             e.view_.ScrollPage(1);
             e.MoveLines(static_cast<std::ptrdiff_t>(e.view_.PageLines()), s);
         }},
        {K::Home, none, shift, [](E& e, bool s) { e.MoveCaret(e.Text().LineStart(e.Text().LineOf(e.caret_)), s); }},
        {K::Home, ctrl, shift, [](E& e, bool s) { e.MoveCaret(0, s); }},
        {K::End, none, shift, [](E& e, bool s) { e.MoveCaret(e.Text().LineEnd(e.Text().LineOf(e.caret_)), s); }},
        {K::End, ctrl, shift, [](E& e, bool s) { e.MoveCaret(e.Text().Size(), s); }},

        // Deleting: a selection, or one code point back (as GTK does: a mark at a time),
        // one character forward, or to the next word's edge.
        {K::Backspace, none, shift,
         [](E& e, bool) { e.DeleteOr(e.Text().PreviousCodePoint(e.caret_), e.caret_, Edit::Backspace); }},
        {K::Backspace, ctrl, shift,
         [](E& e, bool) { e.DeleteOr(e.Text().PreviousWord(e.caret_), e.caret_, Edit::Other); }},
        {K::Delete, shift, none, [](E& e, bool) { e.Cut(); }},
        {K::Delete, none, none,
         [](E& e, bool) { e.DeleteOr(e.caret_, e.Text().NextCharacter(e.caret_), Edit::Delete); }},
        {K::Delete, ctrl, shift, [](E& e, bool) { e.DeleteOr(e.caret_, e.Text().NextWord(e.caret_), Edit::Other); }},

        // A line break the user types is CR LF; pasted and imported text is not touched.
        {K::Return, none, shift | ctrl,
         [](E& e, bool) { e.Replace(e.SelectionStart(), e.SelectionEnd(), "\r\n", Edit::Typing); }},
        // Tab moves on to the next control, as in any text box of a form; Ctrl+Tab types
        // a tab, as in GTK's text boxes.
        {K::Tab, none, shift | alt, [](E& e, bool s) { e.view_.FocusNext(s); }},
        {K::Tab, ctrl, none, [](E& e, bool) { e.Replace(e.SelectionStart(), e.SelectionEnd(), "\t", Edit::Typing); }},
        // Insert toggles typing over the character after the caret.
        {K::Insert, none, none,
         [](E& e, bool) {
             e.overwrite_ = !e.overwrite_;
             e.view_.OverwriteSwitched();
         }},
        {K::Insert, ctrl, none, [](E& e, bool) { e.Copy(); }},
        {K::Insert, shift, none, [](E& e, bool) { e.Paste(); }},

        {K::A, ctrl, shift, [](E& e, bool) { e.SelectAll(); }},
        {K::C, ctrl, shift, [](E& e, bool) { e.Copy(); }},
        {K::X, ctrl, shift, [](E& e, bool) { e.Cut(); }},
        {K::V, ctrl, shift, [](E& e, bool) { e.Paste(); }},
        {K::Z, ctrl, none, [](E& e, bool) { e.Undo(); }},
        {K::Z, ctrl | shift, none, [](E& e, bool) { e.Redo(); }},
        {K::Y, ctrl, shift, [](E& e, bool) { e.Redo(); }},
    };
    for (const KeyBinding& binding : bindings)
        if (binding.key == key && (modifiers & ~binding.either) == binding.modifiers) {
            binding.action(*this, (modifiers & EditModifier::kShift) != 0);
            return true;
        }
    return false;
}

std::string RecordEditor::SelectedBytes() const
{
    return Text().Bytes().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void RecordEditor::Assign(std::string bytes)
{
    view_.TextReplacing(0, Text().Size());
    const RecordText::Change change = document_.Assign(std::move(bytes));
    caret_ = anchor_ = 0;
    column_ = 0;
    view_.TextReplaced(change);
}

void RecordEditor::Replace(std::size_t from, std::size_t to, const std::string& bytes, RecordText::Edit edit)
{
    to = std::min(to, Text().Size());
    from = std::min(from, to);
    if (from < to || !bytes.empty())
        view_.TextReplacing(from, to - from);
    Changed(document_.Replace(from, to, bytes, edit));
}

void RecordEditor::Changed(const RecordText::Change& change)
{
    caret_ = anchor_ = change.at + change.inserted;
    column_ = document_.Layout().X(caret_);
    view_.TextReplaced(change);
}

void RecordEditor::DeleteOr(std::size_t from, std::size_t to, RecordText::Edit edit)
{
    if (HasSelection())
        DeleteSelection();
    else
        Replace(from, to, std::string(), edit);
}

void RecordEditor::MoveCaret(std::size_t position, bool extend, bool keepColumn)
{
    caret_ = std::min(position, Text().Size());
    if (!extend)
        anchor_ = caret_;
    if (!keepColumn)
        column_ = document_.Layout().X(caret_);
    view_.SelectionMoved();
}

void RecordEditor::Select(std::size_t anchor, std::size_t caret)
{
    anchor_ = Text().Boundary(anchor);
    MoveCaret(Text().Boundary(caret), true);
}

void RecordEditor::MoveLines(std::ptrdiff_t lines, bool extend)
{
    const RecordText& text = Text();
    const auto target = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(text.LineOf(caret_)) + lines, 0,
                                                   static_cast<std::ptrdiff_t>(text.LineCount()) - 1);
    MoveCaret(document_.Layout().PositionAt(static_cast<std::size_t>(target), column_), extend, true);
}

void RecordEditor::Type(const std::string& utf8)
{
    if (overwrite_ && !HasSelection() && caret_ < Text().LineEnd(Text().LineOf(caret_)))
        return Replace(caret_, Text().NextCharacter(caret_), utf8, Edit::Overwrite);
    Replace(SelectionStart(), SelectionEnd(), utf8, overwrite_ ? Edit::Overwrite : Edit::Typing);
}

void RecordEditor::Copy()
{
    if (HasSelection())
        view_.WriteClipboard(SelectedBytes());
}

void RecordEditor::Cut()
{
    if (!HasSelection())
        return;
    Copy();
    DeleteSelection();
}

void RecordEditor::Paste()
{
    if (std::optional<std::string> bytes = view_.ReadClipboard())
        InsertOverSelection(*bytes);
}

void RecordEditor::DeleteSelection()
{
    if (HasSelection())
        Replace(SelectionStart(), SelectionEnd(), std::string());
}

void RecordEditor::Undo()
{
    if (!Text().CanUndo())
        return;
    view_.TextReplacing(Text().NextUndo().at, Text().NextUndo().removed);
    Changed(document_.Undo());
}

void RecordEditor::Redo()
{
    if (!Text().CanRedo())
        return;
    view_.TextReplacing(Text().NextRedo().at, Text().NextRedo().removed);
    Changed(document_.Redo());
}

std::pair<std::size_t, std::size_t> RecordEditor::UnitAt(std::size_t position) const
{
    const RecordText& text = Text();
    if (unit_ == Unit::Word)
        return {text.WordStart(position), text.WordEnd(position)};
    if (unit_ == Unit::Line) {
        // The line with its line break, as GTK's text view selects it.
        const std::size_t line = text.LineOf(position);
        return {text.LineStart(line), line + 1 < text.LineCount() ? text.LineStart(line + 1) : text.Size()};
    }
    return {position, position};
}

void RecordEditor::SelectUnit(std::size_t position, Unit unit)
{
    unit_ = unit;
    std::tie(unitStart_, unitEnd_) = UnitAt(position);
    Select(unitStart_, unitEnd_);
}

void RecordEditor::ExtendSelection(std::size_t position)
{
    // By whole units: from the far end of the first unit to the far end of the one under
    // the pointer.
    const auto [start, end] = UnitAt(position);
    if (unit_ == Unit::Character)
        MoveCaret(start, true);
    else if (start < unitStart_)
        Select(unitEnd_, start);
    else
        Select(unitStart_, std::max(end, unitEnd_));
}

bool RecordEditor::DropSelection(std::size_t at, bool copy)
{
    return MoveBytes(SelectionStart(), SelectionEnd(), at, copy);
}

bool RecordEditor::MoveBytes(std::size_t start, std::size_t end, std::size_t at, bool copy)
{
    const std::string& bytes = Text().Bytes();
    end = std::min(end, bytes.size());
    start = std::min(start, end);
    at = std::min(at, bytes.size());
    const std::string selected = bytes.substr(start, end - start);
    if (copy) {
        Replace(at, at, selected);
        Select(at, at + selected.size());
    } else if (at < start) {
        // One replacement, so that one undo puts the text back where it was.
        Replace(at, end, selected + bytes.substr(at, start - at));
        Select(at, at + selected.size());
    } else if (at > end) {
        Replace(start, at, bytes.substr(end, at - end) + selected);
        Select(at - selected.size(), at);
    } else
        return false;
    return true;
}
