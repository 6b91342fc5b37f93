// GTK 3's message dialogs draw no icon at all, so the error dialog would lose its stop
// sign. wx's generic message box shows the theme's icon for the style (dialog-error for
// an error) beside the text, with the same caption, text, buttons and modality.
#include "app/platform/MessageBox.h"

#include <wx/msgdlg.h> // declares the generic box too

int ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style)
{
    wxGenericMessageDialog dialog(parent, message, caption, style);
    return dialog.ShowModal();
}
