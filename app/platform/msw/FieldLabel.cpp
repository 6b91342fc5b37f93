#include "app/platform/FieldLabel.h"

#include <windows.h>
#include <wx/window.h>

void LabelField(wxWindow& label, wxWindow& field)
{
    // Windows names an edit control after the static text just before it in the
    // z-order, which is also the dialog order; a static text is no tab stop, so moving it
    // there leaves the order of Tab as it is.
    const HWND edit = static_cast<HWND>(field.GetHandle());
    const HWND before = ::GetWindow(edit, GW_HWNDPREV);
    ::SetWindowPos(static_cast<HWND>(label.GetHandle()), before ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
