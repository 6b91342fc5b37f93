// The ANSI code page, converted as an ANSI control converts: a character the code page
// lacks becomes its nearest or default character, never an empty text.
#include "app/platform/TextConversion.h"

#include "export/windows/CodePage.h"

#include "export/windows/WindowsApi.h"

std::string ToSystemBytes(const wxString& text)
{
    return CodePageFromWide(text.ToStdWstring(), CP_ACP);
}

wxString FromSystemBytes(const std::string& bytes)
{
    return wxString(WideFromCodePage(bytes, CP_ACP));
}
