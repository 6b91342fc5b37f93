// The record box's keys: what each key does, as a table, and the characters typed.
#include <algorithm>
#include <span>
#include <string>

#include "app/recordbox/DrawnRecordBox.h"

struct DrawnRecordBox::KeyBinding {
    int key;
    int modifiers;
    int either; // modifiers allowed either way
    void (*action)(DrawnRecordBox& box, bool shift);
};

std::span<const DrawnRecordBox::KeyBinding> DrawnRecordBox::KeyBindings()
{
    using Box = DrawnRecordBox;
    constexpr int none = wxMOD_NONE, ctrl = wxMOD_CONTROL, shift = wxMOD_SHIFT;
    static const KeyBinding bindings[] = {
        // Moving the caret; with a selection and no Shift, Left and Right go to its ends.
        {WXK_LEFT, none, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionStart() : b.text_.PreviousCharacter(b.caret_), s);
         }},
        {WXK_LEFT, ctrl, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionStart() : b.text_.PreviousWord(b.caret_), s);
         }},
        {WXK_RIGHT, none, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionEnd() : b.text_.NextCharacter(b.caret_), s);
         }},
        {WXK_RIGHT, ctrl, shift, [](Box& b, bool s) {
             b.MoveCaret(b.anchor_ != b.caret_ && !s ? b.GetSelectionEnd() : b.text_.NextWord(b.caret_), s);
         }},
        {WXK_UP, none, shift | ctrl, [](Box& b, bool s) { b.MoveLines(-1, s); }},
        {WXK_DOWN, none, shift | ctrl, [](Box& b, bool s) { b.MoveLines(1, s); }},
        {WXK_PAGEUP, none, shift | ctrl, [](Box& b, bool s) {
             b.ScrollTo(b.topLine_ > static_cast<std::size_t>(b.PageLines()) ? b.topLine_ - b.PageLines() : 0, b.xOffset_);
             b.MoveLines(-b.PageLines(), s);
         }},
        {WXK_PAGEDOWN, none, shift | ctrl, [](Box& b, bool s) {
             b.ScrollTo(b.topLine_ + b.PageLines(), b.xOffset_);
             b.MoveLines(b.PageLines(), s);
         }},
        {WXK_HOME, none, shift, [](Box& b, bool s) { b.MoveCaret(b.text_.LineStart(b.text_.LineOf(b.caret_)), s); }},
        {WXK_HOME, ctrl, shift, [](Box& b, bool s) { b.MoveCaret(0, s); }},
        {WXK_END, none, shift, [](Box& b, bool s) { b.MoveCaret(b.text_.LineEnd(b.text_.LineOf(b.caret_)), s); }},
        {WXK_END, ctrl, shift, [](Box& b, bool s) { b.MoveCaret(b.text_.Size(), s); }},

        // Deleting: a selection, or one code point back (as GTK does: a mark at a time),
        // one character forward, or to the next word's edge.
        {WXK_BACK, none, shift, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.text_.PreviousCodePoint(b.caret_), b.caret_, std::string(), RecordText::Edit::Backspace);
         }},
        {WXK_BACK, ctrl, shift, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.text_.PreviousWord(b.caret_), b.caret_, std::string());
         }},
        {WXK_DELETE, shift, none, [](Box& b, bool) { b.CutSelection(); }},
        {WXK_DELETE, none, none, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.caret_, b.text_.NextCharacter(b.caret_), std::string(), RecordText::Edit::Delete);
         }},
        {WXK_DELETE, ctrl, shift, [](Box& b, bool) {
             if (b.anchor_ != b.caret_)
                 return b.DeleteSelection();
             b.Replace(b.caret_, b.text_.NextWord(b.caret_), std::string());
         }},

        // A line break the user types is CR LF; pasted and imported text is not touched.
        {WXK_RETURN, none, shift | ctrl, [](Box& b, bool) {
             b.Replace(b.GetSelectionStart(), b.GetSelectionEnd(), "\r\n", RecordText::Edit::Typing);
         }},
        // Tab moves on to the next control, as in any text box of a form; Ctrl+Tab types
        // a tab, as in GTK's text boxes.
        {WXK_TAB, none, shift | wxMOD_ALT, [](Box& b, bool s) {
             b.Navigate(s ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
         }},
        {WXK_TAB, ctrl, none, [](Box& b, bool) {
             b.Replace(b.GetSelectionStart(), b.GetSelectionEnd(), "\t", RecordText::Edit::Typing);
         }},
        // Insert toggles typing over the character after the caret.
        {WXK_INSERT, none, none, [](Box& b, bool) {
             b.overwrite_ = !b.overwrite_;
             b.caretShown_ = true;
             b.Refresh();
         }},
        {WXK_INSERT, ctrl, none, [](Box& b, bool) { b.CopySelection(); }},
        {WXK_INSERT, shift, none, [](Box& b, bool) { b.PasteClipboard(); }},

        {'A', ctrl, shift, [](Box& b, bool) { b.SelectAll(); }},
        {'C', ctrl, shift, [](Box& b, bool) { b.CopySelection(); }},
        {'X', ctrl, shift, [](Box& b, bool) { b.CutSelection(); }},
        {'V', ctrl, shift, [](Box& b, bool) { b.PasteClipboard(); }},
        {'Z', ctrl, none, [](Box& b, bool) { b.Undo(); }},
        {'Z', ctrl | shift, none, [](Box& b, bool) { b.Redo(); }},
        {'Y', ctrl, shift, [](Box& b, bool) { b.Redo(); }},
    };
    return bindings;
}

namespace {

// The keypad's keys do what their main keys do.
int MainKey(int key)
{
    switch (key) {
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_INSERT: return WXK_INSERT;
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    default: return key;
    }
}

} // namespace

void DrawnRecordBox::OnKeyDown(wxKeyEvent& event)
{
    const int key = MainKey(event.GetKeyCode()), modifiers = event.GetModifiers();
    for (const KeyBinding& binding : KeyBindings())
        if (binding.key == key && (modifiers & ~binding.either) == binding.modifiers)
            return binding.action(*this, (modifiers & wxMOD_SHIFT) != 0);
    event.Skip(); // a character: it comes as a char event
}

void DrawnRecordBox::MoveLines(std::ptrdiff_t lines, bool extend)
{
    const auto target = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(text_.LineOf(caret_)) + lines, 0,
                                                   static_cast<std::ptrdiff_t>(text_.LineCount()) - 1);
    MoveCaret(layout_.PositionAt(static_cast<std::size_t>(target), column_), extend, true);
}

void DrawnRecordBox::OnChar(wxKeyEvent& event)
{
    const wxChar character = event.GetUnicodeKey();
    if (character == WXK_NONE || character < 0x20 || character == 0x7F ||
        (event.ControlDown() && !event.AltDown()) || (event.AltDown() && !event.ControlDown())) {
        event.Skip();
        return;
    }
    const wxString typed(character);
    const wxScopedCharBuffer utf8 = typed.utf8_str(); // may point into `typed`
    if (overwrite_ && anchor_ == caret_ && caret_ < text_.LineEnd(text_.LineOf(caret_))) {
        // Over the character after the caret, never over a line break.
        Replace(caret_, text_.NextCharacter(caret_), std::string(utf8.data(), utf8.length()),
                RecordText::Edit::Overwrite);
        return;
    }
    Replace(GetSelectionStart(), GetSelectionEnd(), std::string(utf8.data(), utf8.length()),
            overwrite_ ? RecordText::Edit::Overwrite : RecordText::Edit::Typing);
}
