#include "app/platform/AppIcon.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void UseAppIcon(wxTopLevelWindow& window)
{
    // The installed icon theme has it (share/icons/hicolor); from a build tree, none.
    gtk_window_set_icon_name(GTK_WINDOW(window.m_widget), "kelvane");
}
