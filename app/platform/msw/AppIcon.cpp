#include "app/platform/AppIcon.h"

#include <wx/iconbndl.h>
#include <wx/toplevel.h>

void UseAppIcon(wxTopLevelWindow& window)
{
    window.SetIcons(wxIconBundle("AAA_KELVANE", nullptr)); // every size the resource has
}
