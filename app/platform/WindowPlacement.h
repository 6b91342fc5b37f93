#pragma once

class wxTopLevelWindow;

// Opens `window` centred on the screen under any window manager that honours a program's
// request to place its window (some place every new window themselves, at 0,0 or where
// they like, unless the request is made the platform's own way).
void OpenCentred(wxTopLevelWindow& window);
