/*
 * Shows failures to the user. ShowErrorDialog puts a message in a modal error box, and
 * FailureMessage builds that message from an exception_ptr by rethrowing it.
 */
#include "app/ErrorDialog.h"
#include "app/platform/MessageBox.h"

#include <wx/app.h>

#include "export/FileErrors.h"
#include "app/platform/TextConversion.h"

void ShowErrorDialog(const wxString& message, wxWindow* parent)
{
    // Without an application object there is no display name, so a fixed title is used.
    const wxString title = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Kelvane");
    ShowMessageBox(parent, message + ".", title, wxOK | wxICON_ERROR);
}

wxString FailureMessage(std::exception_ptr failure)
{
    if (!failure)
        return "Unknown error";
    try {
        // Rethrowing lets the catch clauses below choose the message by the exception's type; the
        // first clause that matches wins.
        std::rethrow_exception(failure);
    } catch (const FileCreateError& e) {
        // The message's own words are UTF-8; the path is in the system's 8-bit text.
        return wxString::FromUTF8(FileCreateError::kBefore.data(), FileCreateError::kBefore.size()) +
               FromSystemBytes(e.path()) +
               wxString::FromUTF8(FileCreateError::kAfter.data(), FileCreateError::kAfter.size());
    } catch (const FileError& e) {
        return FromSystemBytes(e.message());
    } catch (const std::exception& e) {
        return FromSystemBytes(e.what());
    } catch (...) {
        return "Unknown error";
    }
}
