/*
 * Places a top-level window by centring it on the whole screen.
 */
#include "app/platform/WindowPlacement.h"

#include <wx/toplevel.h>

void OpenCentred(wxTopLevelWindow& window)
{
    window.CentreOnScreen();
}
