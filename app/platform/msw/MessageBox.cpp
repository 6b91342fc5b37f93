// The platform's own message box, which shows the icon of its style.
#include "app/platform/MessageBox.h"

#include <wx/msgdlg.h>

int ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style)
{
    wxMessageDialog dialog(parent, message, caption, style);
    return dialog.ShowModal();
}
