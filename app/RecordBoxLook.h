#pragma once

class wxStyledTextCtrl;

// Makes the record box look like the platform's own multi-line text box: its frame,
// its scroll bars, and text drawn with the system's font settings (antialiasing,
// hinting) that the system's font configuration gives the face of its text.
void UsePlatformLook(wxStyledTextCtrl& box);
