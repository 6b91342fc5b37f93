#include "app/recordbox/msw/EditRecordBox.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>

#include "export/windows/WindowsApi.h"

#include <wx/clipbrd.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/platform/Clipboard.h"

namespace {

HWND MakeEdit(wxWindow* parent, const wxPoint& pos, const wxSize& size)
{
    // Both scroll bars, no wrap; Enter types CR LF. A Unicode control: the box converts
    // the record's bytes itself, exactly (see CodePageText).
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                        ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, pos.x, pos.y, size.x, size.y,
                                static_cast<HWND>(parent->GetHWND()), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (edit)
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0); // no limit but memory's
    return edit;
}

bool KeyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

EditRecordBox::EditRecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxNativeWindow(parent, wxID_ANY, MakeEdit(parent, pos, size))
{
    SetName(name);
    SetBackgroundColour(*wxWHITE);
}

std::string EditRecordBox::GetBytes() const
{
    if (pending_)
        return pendingBytes_;
    HWND edit = static_cast<HWND>(GetHWND());
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(std::max(0, GetWindowTextW(edit, text.data(), static_cast<int>(text.size())))));
    std::string bytes;
    std::size_t failedAt = 0;
    if (!text_.Encode(text, bytes, &failedAt)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text[failedAt]));
        throw std::runtime_error(std::string("The record holds a character the system's code page has no bytes for (") +
                                 code + ", character " + std::to_string(failedAt + 1) + "); nothing was written");
    }
    return bytes;
}

void EditRecordBox::SetBytes(std::string bytes)
{
    // The window first, then a big record: the window shows at once, with the busy
    // cursor until the record is in.
    constexpr std::size_t kBig = 256 * 1024;
    if (bytes.size() >= kBig && !wxGetTopLevelParent(this)->IsShownOnScreen()) {
        const bool scheduled = pending_;
        pending_ = true;
        pendingBytes_ = std::move(bytes);
        SetWindowTextW(static_cast<HWND>(GetHWND()), L"");
        if (!scheduled)
            CallAfter(&EditRecordBox::ShowPendingText);
        return;
    }
    pending_ = false;
    pendingBytes_.clear();
    ShowText(text_.Decode(bytes));
}

void EditRecordBox::ShowPendingText()
{
    if (!pending_)
        return;
    if (!wxGetTopLevelParent(this)->IsShownOnScreen()) {
        CallAfter(&EditRecordBox::ShowPendingText); // not on the screen yet: after it is
        return;
    }
    wxGetTopLevelParent(this)->Update(); // drawn, before the control takes its time
    const std::string bytes = std::move(pendingBytes_);
    pending_ = false;
    pendingBytes_.clear();
    ShowText(text_.Decode(bytes));
}

void EditRecordBox::ShowText(const std::wstring& text)
{
    // The clipboard's text never holds a NUL; one typed in elsewhere would end the text.
    std::optional<wxBusyCursor> busy;
    if (text.size() >= 64 * 1024)
        busy.emplace();
    SetWindowTextW(static_cast<HWND>(GetHWND()), text.c_str());
}

void EditRecordBox::SetLook(const wxFont& font, const wxColour& colour)
{
    SetFont(font); // kept by wx, which scales it when the window's scale changes
    SetForegroundColour(colour);
}

void EditRecordBox::SetFocusFromKbd()
{
    // Not wx's way for edit controls, which selects the whole text (the next key
    // would replace the record).
    SetFocus();
}

bool EditRecordBox::MSWShouldPreProcessMessage(WXMSG* message)
{
    // Tab keys come to the box itself, which decides (below).
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB)
        return false;
    return wxNativeWindow::MSWShouldPreProcessMessage(message);
}

WXLRESULT EditRecordBox::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Without "select all when tabbed into".
        return wxNativeWindow::MSWWindowProc(message, wParam, lParam) & ~DLGC_HASSETSEL;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_TAB:
            if (KeyDown(VK_CONTROL))
                ReplaceSelection(L"\t");
            else
                Navigate(KeyDown(VK_SHIFT) ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            return 0;
        case VK_INSERT: // Shift+Insert pastes, Ctrl+Insert copies
            if (KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL)) {
                Paste();
                return 0;
            }
            if (KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT)) {
                CopySelection();
                return 0;
            }
            break;
        case VK_DELETE: // Shift+Delete cuts
            if (KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL)) {
                CopySelection();
                ReplaceSelection(L"");
                return 0;
            }
            break;
        }
        break;
    case WM_CHAR:
        switch (wParam) {
        case L'\t': return 0;                 // done at its key
        case 0x03: CopySelection(); return 0; // Ctrl+C
        case 0x16: Paste(); return 0;         // Ctrl+V
        case 0x18:
            CopySelection();
            ReplaceSelection(L"");
            return 0; // Ctrl+X
        }
        break;
    // The context menu's and other programs' requests.
    case WM_COPY: CopySelection(); return 0;
    case WM_CUT:
        CopySelection();
        ReplaceSelection(L"");
        return 0;
    case WM_PASTE: Paste(); return 0;
    }
    return wxNativeWindow::MSWWindowProc(message, wParam, lParam);
}

std::wstring EditRecordBox::SelectedText() const
{
    HWND edit = static_cast<HWND>(GetHWND());
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end <= start)
        return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(std::max(0, GetWindowTextW(edit, text.data(), static_cast<int>(text.size())))));
    return text.substr(std::min<std::size_t>(start, text.size()), end - start);
}

void EditRecordBox::ReplaceSelection(const std::wstring& text)
{
    if (GetWindowLongW(static_cast<HWND>(GetHWND()), GWL_STYLE) & ES_READONLY)
        return;
    SendMessageW(static_cast<HWND>(GetHWND()), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void EditRecordBox::CopySelection()
{
    const std::wstring selected = SelectedText();
    if (selected.empty())
        return;
    std::string bytes;
    if (text_.Encode(selected, bytes)) {
        Clipboard::WriteText(bytes); // the record's own bytes, kept bytes included
        // Rendered now, not on request: the box's own paste reads the clipboard on
        // another thread while this one waits, and the text outlives the program.
        wxTheClipboard->Flush();
        return;
    }
    // Characters the code page lacks: the control's own copy, as Unicode text.
    wxNativeWindow::MSWWindowProc(WM_COPY, 0, 0);
}

void EditRecordBox::Paste()
{
    if (const auto bytes = Clipboard::ReadText())
        ReplaceSelection(text_.Decode(*bytes));
}

RecordBox* RecordBox::Create(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
{
    return new EditRecordBox(parent, pos, size, name);
}
