/*
 * Gives windows no icon, as UseAppIcon here does nothing.
 */
#include "AppIcon.h"

void UseAppIcon(wxTopLevelWindow&) {}
