#pragma once

class wxTopLevelWindow;

// Gives `window` the program's icon, as the platform keeps it: the icon resource of the
// Windows program, the icon theme's "kelvane" on Linux desktops.
void UseAppIcon(wxTopLevelWindow& window);
