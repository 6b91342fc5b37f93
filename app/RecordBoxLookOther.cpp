// Toolkits other than GTK: the box keeps the toolkit's own frame, scroll bars and font
// settings.
#include "RecordBoxLook.h"

#include <wx/window.h>

void UsePlatformLook(wxWindow& box)
{
    box.SetWindowStyleFlag((box.GetWindowStyleFlag() & ~wxBORDER_MASK) | wxBORDER_THEME);
}

void UseSystemFontSettings(wxGraphicsContext&, const wxFont&) {}

void PlaceInputMethod(wxWindow&, const wxRect&) {}

void OnTripleClick(wxWindow&, std::function<void(const wxPoint&)>) {}

void ShowScrollable(wxWindow&, int, bool) {}
