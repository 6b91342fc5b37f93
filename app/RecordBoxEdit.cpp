#include "RecordBoxEdit.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

HWND MakeEdit(wxWindow* parent, const wxPoint& pos, const wxSize& size)
{
    // Both scroll bars, no wrap; Enter types CR LF. Created through the A function, so
    // the control keeps and takes the code page's bytes.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", style, pos.x, pos.y, size.x, size.y,
                                static_cast<HWND>(parent->GetHWND()), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (edit)
        SendMessageA(edit, EM_SETLIMITTEXT, 0, 0); // no limit but memory's
    return edit;
}

} // namespace

RecordBox::RecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxNativeWindow(parent, wxID_ANY, MakeEdit(parent, pos, size))
{
    SetName(name);
    SetBackgroundColour(*wxWHITE);
}

std::string RecordBox::GetBytes() const
{
    HWND edit = static_cast<HWND>(GetHWND());
    std::string bytes(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    const int length = GetWindowTextA(edit, bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return bytes;
}

void RecordBox::SetBytes(const std::string& bytes)
{
    // The clipboard's text never holds a NUL; one typed in elsewhere would end the text.
    SetWindowTextA(static_cast<HWND>(GetHWND()), bytes.c_str());
}

void RecordBox::SetLook(const wxFont& font, const wxColour& colour)
{
    font_ = font;
    SendMessageA(static_cast<HWND>(GetHWND()), WM_SETFONT, reinterpret_cast<WPARAM>(font_.GetHFONT()), TRUE);
    SetForegroundColour(colour);
}
