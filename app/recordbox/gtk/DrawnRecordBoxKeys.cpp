// The record box's keys: wx's key codes as the editor's keys (whose table says what each
// does), and the characters typed.
#include <optional>
#include <string>

#include "app/recordbox/gtk/DrawnRecordBox.h"

namespace {

// The editor's key for a key code; the keypad's keys are their main keys.
std::optional<EditKey> EditKeyOf(int code)
{
    switch (code) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return EditKey::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return EditKey::Right;
    case WXK_UP:
    case WXK_NUMPAD_UP: return EditKey::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return EditKey::Down;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return EditKey::PageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return EditKey::PageDown;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return EditKey::Home;
    case WXK_END:
    case WXK_NUMPAD_END: return EditKey::End;
    case WXK_BACK: return EditKey::Backspace;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return EditKey::Delete;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return EditKey::Return;
    case WXK_TAB: return EditKey::Tab;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return EditKey::Insert;
    case 'A': return EditKey::A;
    case 'C': return EditKey::C;
    case 'V': return EditKey::V;
    case 'X': return EditKey::X;
    case 'Y': return EditKey::Y;
    case 'Z': return EditKey::Z;
    default: return std::nullopt;
    }
}

int EditModifiersOf(int modifiers)
{
    return (modifiers & wxMOD_SHIFT ? EditModifier::kShift : 0) |
           (modifiers & wxMOD_CONTROL ? EditModifier::kCtrl : 0) | (modifiers & wxMOD_ALT ? EditModifier::kAlt : 0) |
           (modifiers & wxMOD_META ? EditModifier::kAlt : 0);
}

} // namespace

void DrawnRecordBox::OnKeyDown(wxKeyEvent& event)
{
    if (const std::optional<EditKey> key = EditKeyOf(event.GetKeyCode()))
        if (editor_.Key(*key, EditModifiersOf(event.GetModifiers())))
            return;
    event.Skip(); // a character: it comes as a char event
}

void DrawnRecordBox::OnChar(wxKeyEvent& event)
{
    const wxChar character = event.GetUnicodeKey();
    if (character == WXK_NONE || character < 0x20 || character == 0x7F || (event.ControlDown() && !event.AltDown()) ||
        (event.AltDown() && !event.ControlDown())) {
        event.Skip();
        return;
    }
    const wxString typed(character);
    const wxScopedCharBuffer utf8 = typed.utf8_str(); // may point into `typed`
    editor_.Type(std::string(utf8.data(), utf8.length()));
}
