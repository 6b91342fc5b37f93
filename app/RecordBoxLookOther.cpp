// Toolkits other than GTK draw the editor control as their own text box already.
#include "RecordBoxLook.h"

void UsePlatformLook(wxStyledTextCtrl&) {}
