#include "RecordBoxScintilla.h"

#include <wx/menu.h>

#include "Clipboard.h"
#include "RecordBoxLook.h"

namespace {

// Style bytes that cut `bytes` into short runs, alternating between two styles that look
// the same. Scintilla measures a line run by run, and remembers the widths of runs
// shorter than 30 bytes only; records repeat the same short moves (";B[pd]") over and
// over, so even a line of megabytes, as many servers send a record, is then measured
// almost wholly from that memory instead of anew for each keystroke.
void ShortRunStyles(std::string_view bytes, std::string& styles, char& style, std::size_t& run)
{
    constexpr std::size_t kLongestRun = 24;
    styles.assign(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool insideCharacter = (c & 0xC0) == 0x80; // a UTF-8 continuation byte
        if (!insideCharacter && (c == ';' || c == '(' || c == ')' || c == ' ' || c == '\n' || run >= kLongestRun)) {
            style ^= 1;
            run = 0;
        }
        styles[i] = style;
        ++run;
    }
}

constexpr int kRemeasuredRuns = 16384; // distinct runs Scintilla keeps the widths of

} // namespace

RecordBox::RecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxStyledTextCtrl(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxALWAYS_SHOW_SB, name)
{
    // The look of a plain text box: no margins, no line numbers, no caret line, no wrap.
    for (int margin = 0; margin < 5; ++margin)
        SetMarginWidth(margin, 0);
    SetMargins(2, 2);
    SetCaretLineVisible(false);
    SetWrapMode(wxSTC_WRAP_NONE);
    SetUseHorizontalScrollBar(true);
    SetUseVerticalScrollBar(true);
    SetScrollWidth(1);
    SetScrollWidthTracking(true);
    SetLexer(wxSTC_LEX_NULL);
    SetPositionCacheSize(kRemeasuredRuns);
    // Nothing here listens to changes, and wx would copy all inserted text into a
    // wxString for each notification: a whole record at every fill.
    SetModEventMask(0);
    UsePlatformLook(*this);

    // A line break the user types is CR LF; pasted and imported text is not touched.
    SetEOLMode(wxSTC_EOL_CRLF);
    SetPasteConvertEndings(false);

    // Scintilla's own clipboard commands convert line ends and text: take them over.
    CmdKeyClear('V', wxSTC_KEYMOD_CTRL);
    CmdKeyClear(WXK_INSERT, wxSTC_KEYMOD_SHIFT);
    CmdKeyClear('C', wxSTC_KEYMOD_CTRL);
    CmdKeyClear(WXK_INSERT, wxSTC_KEYMOD_CTRL);
    CmdKeyClear('X', wxSTC_KEYMOD_CTRL);
    CmdKeyClear(WXK_DELETE, wxSTC_KEYMOD_SHIFT);
    UsePopUp(wxSTC_POPUP_NEVER);
    Bind(wxEVT_KEY_DOWN, &RecordBox::OnKeyDown, this);
    Bind(wxEVT_MIDDLE_UP, &RecordBox::OnMiddleUp, this);
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent&) { SetFocus(); });
    Bind(wxEVT_CONTEXT_MENU, &RecordBox::OnContextMenu, this);
    Bind(wxEVT_STC_UPDATEUI, &RecordBox::OnUpdateUI, this);
}

std::string RecordBox::GetBytes() const
{
    const wxCharBuffer bytes = const_cast<RecordBox*>(this)->GetTextRaw();
    return std::string(bytes.data(), bytes.length());
}

std::string RecordBox::GetSelectedBytes() const
{
    auto* self = const_cast<RecordBox*>(this);
    const int start = self->GetSelectionStart(), end = self->GetSelectionEnd();
    const wxCharBuffer bytes = self->GetTextRangeRaw(start, end);
    return std::string(bytes.data(), static_cast<std::size_t>(end - start));
}

void RecordBox::StyleInShortRuns(int position, const std::string& bytes)
{
    // A megabyte at a time: the styles of a whole record would be one more copy of it.
    constexpr std::size_t kPiece = 1 << 20;
    std::string styles;
    char style = 0;
    std::size_t run = 0;
    StartStyling(position);
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        ShortRunStyles(std::string_view(bytes).substr(at, kPiece), styles, style, run);
        SetStyleBytes(static_cast<int>(styles.size()), styles.data());
    }
}

void RecordBox::SetBytes(const std::string& bytes)
{
    ClearAll();
    AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    StyleInShortRuns(0, bytes);
    EmptyUndoBuffer();
    GotoPos(0);
}

void RecordBox::InsertBytes(const std::string& bytes)
{
    BeginUndoAction();
    ReplaceSelection(wxString());
    const int position = GetCurrentPos();
    AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    EndUndoAction();
    StyleInShortRuns(position, bytes);
    EnsureCaretVisible();
}

void RecordBox::SetLook(const wxFont& font, const wxColour& colour)
{
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    StyleSetForeground(wxSTC_STYLE_DEFAULT, colour);
    StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxWHITE);
    StyleClearAll(); // both run styles look like the default
}

void RecordBox::CopySelection()
{
    if (GetSelectionStart() != GetSelectionEnd())
        Clipboard::WriteText(GetSelectedBytes());
}

void RecordBox::CutSelection()
{
    if (GetReadOnly() || GetSelectionStart() == GetSelectionEnd())
        return;
    CopySelection();
    ReplaceSelection(wxString());
}

void RecordBox::PasteClipboard()
{
    if (GetReadOnly())
        return;
    if (std::optional<std::string> text = Clipboard::ReadText())
        InsertBytes(*text);
}

void RecordBox::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    const bool ctrl = modifiers == wxMOD_CONTROL, shift = modifiers == wxMOD_SHIFT;
    if ((ctrl && key == 'V') || (shift && key == WXK_INSERT))
        return PasteClipboard();
    if ((ctrl && key == 'C') || (ctrl && key == WXK_INSERT))
        return CopySelection();
    if ((ctrl && key == 'X') || (shift && key == WXK_DELETE))
        return CutSelection();
    // Tab moves on to the next control, as in any text box of a form.
    if (key == WXK_TAB && (modifiers == wxMOD_NONE || shift)) {
        Navigate(shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}

void RecordBox::OnMiddleUp(wxMouseEvent& event)
{
    // X11's primary selection: paste where the click was.
    const int pos = PositionFromPoint(event.GetPosition());
    SetSelection(pos, pos);
    if (std::optional<std::string> text = Clipboard::ReadPrimarySelection())
        InsertBytes(*text);
}

void RecordBox::OnUpdateUI(wxStyledTextEvent& event)
{
    // Selected text becomes the primary selection, byte for byte. The editor offers it
    // as converted text first; this comes after, and replaces that offer.
    if ((event.GetUpdated() & wxSTC_UPDATE_SELECTION) && GetSelectionStart() != GetSelectionEnd())
        CallAfter([this] {
            if (GetSelectionStart() != GetSelectionEnd())
                Clipboard::WritePrimarySelection(GetSelectedBytes());
        });
    event.Skip();
}

void RecordBox::OnContextMenu(wxContextMenuEvent&)
{
    const bool selection = GetSelectionStart() != GetSelectionEnd();
    wxMenu menu;
    menu.Append(wxID_UNDO)->Enable(CanUndo());
    menu.Append(wxID_REDO)->Enable(CanRedo());
    menu.AppendSeparator();
    menu.Append(wxID_CUT)->Enable(selection);
    menu.Append(wxID_COPY)->Enable(selection);
    menu.Append(wxID_PASTE);
    menu.Append(wxID_DELETE)->Enable(selection);
    menu.AppendSeparator();
    menu.Append(wxID_SELECTALL);

    switch (GetPopupMenuSelectionFromUser(menu)) {
    case wxID_UNDO: Undo(); break;
    case wxID_REDO: Redo(); break;
    case wxID_CUT: CutSelection(); break;
    case wxID_COPY: CopySelection(); break;
    case wxID_PASTE: PasteClipboard(); break;
    case wxID_DELETE: Clear(); break;
    case wxID_SELECTALL: SelectAll(); break;
    default: break;
    }
}
