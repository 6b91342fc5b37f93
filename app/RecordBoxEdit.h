#pragma once

#include <string>

#include <wx/font.h>
#include <wx/nativewin.h>

// The record box on Windows: a multi-line EDIT control made with the ANSI API, as a
// form library's memo is. It shows the record in the system's code page (Japanese on a
// Japanese system), holds its bytes exactly, and types, pastes, copies and cuts the
// code page's text (CF_TEXT) itself.
class RecordBox : public wxNativeWindow {
public:
    RecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);

    std::string GetBytes() const;
    void SetBytes(const std::string& bytes);
    void SetLook(const wxFont& font, const wxColour& colour);

private:
    wxFont font_; // the control draws with its handle: it lives as long as the box
};
