#pragma once

#include <exception>

#include <wx/string.h>

class wxWindow;

// The one way a failure is shown: a modal message box with the failure's message and a
// full stop appended, captioned with the application's title, an error icon, one OK.
void ShowErrorDialog(const wxString& message, wxWindow* parent = nullptr);

// The message of a failure, as the dialog shows it; by default the exception being
// handled, and "Unknown error" when there is none.
wxString FailureMessage(std::exception_ptr failure = std::current_exception());
