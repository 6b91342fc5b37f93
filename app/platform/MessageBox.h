#pragma once

#include <wx/string.h>

class wxWindow;

// A modal message box with the icon its style names, shown as the platform shows one
// (see each toolkit's implementation); the button it was closed with.
int ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style);
