#pragma once

#include <functional>

class wxFont;
class wxGraphicsContext;
class wxPoint;
class wxRect;
class wxWindow;

// Makes the record box look like the platform's own multi-line text box: its frame and
// its scroll bars.
void UsePlatformLook(wxWindow& box);

// Gives a context the font settings (antialiasing, hinting) that the system's font
// configuration gives `font`'s face, as text in the platform's own controls has them.
void UseSystemFontSettings(wxGraphicsContext& context, const wxFont& font);

// Tells the input method where the caret is (in the box's client coordinates), so that
// its candidate window opens beside the text being typed.
void PlaceInputMethod(wxWindow& box, const wxRect& caret);

// Calls `tripleClick` with the point (in the box's client coordinates) of each triple
// click of the first button, which wx gives no mouse event of its own.
void OnTripleClick(wxWindow& box, std::function<void(const wxPoint&)> tripleClick);

// Whether a middle click pastes the primary selection, as the desktop says
// (gtk-enable-primary-paste).
bool PrimaryPasteEnabled();

// Shows a scroll bar (wxVERTICAL, wxHORIZONTAL) as disabled when there is nothing to
// scroll, as the platform's text boxes do.
void ShowScrollable(wxWindow& box, int orientation, bool scrollable);
