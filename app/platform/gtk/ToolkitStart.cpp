#include "app/platform/ToolkitStart.h"

#include <glib.h>

void PrepareToolkitStart()
{
    // Kelvane draws nothing with OpenGL. Unless told so, GTK on X asks the GL library at
    // start which visuals suit GL, which loads the system's GL driver (Mesa's brings a
    // compiler of tens of megabytes): about a third of the start's processor time and
    // half of the memory of a window on screen. A GDK_GL the user set stays as it is.
    g_setenv("GDK_GL", "disable", FALSE);
}
