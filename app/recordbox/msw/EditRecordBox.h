#pragma once

#include <string>

#include <wx/font.h>
#include <wx/nativewin.h>

#include "app/recordbox/msw/CodePageText.h"
#include "app/recordbox/RecordBox.h"

// The record box on Windows: the system's multi-line EDIT control, with its input
// methods, undo, context menu and screen-reader support. It shows the record in the
// system's code page (Japanese on a Japanese system) and holds its bytes exactly: the
// control holds UTF-16, and the box converts the record's bytes both ways itself
// (CodePageText), so that bytes the code page gives no character (a lead byte without
// its second byte, say) are kept as characters of their own instead of being changed.
// Copy, cut and paste go through the same conversion, as the code page's text (CF_TEXT).
// Tab and Shift+Tab move the focus on in the form, Ctrl+Tab types a tab.
class EditRecordBox : public wxNativeWindow, public RecordBox {
public:
    EditRecordBox(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);

    // The record's bytes. Throws when the box holds a character that the code page has
    // no bytes for (typed with an input method, say), naming it: never other bytes.
    wxWindow& Window() override { return *this; }
    std::string GetBytes() const override;
    void SetBytes(std::string bytes) override;
    void SetLook(const wxFont& font, const wxColour& colour) override;

    // Tabbing in keeps the caret and selection where they were, as in any editor.
    void SetFocusFromKbd() override;

protected:
    bool MSWShouldPreProcessMessage(WXMSG* message) override;
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    void ShowText(const std::wstring& text);
    void ShowPendingText();

    std::wstring SelectedText() const;
    void ReplaceSelection(const std::wstring& text);
    void CopySelection();
    void Paste();

    CodePageText text_;
    // A big record given before the window shows: put into the control once the window
    // is on the screen (the control takes seconds for megabytes).
    bool pending_ = false;
    std::string pendingBytes_;
};
