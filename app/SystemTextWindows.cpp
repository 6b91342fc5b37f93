// The ANSI code page, converted as an ANSI control converts: a character the code page
// lacks becomes its nearest or default character, never an empty text.
#include "SystemText.h"

#include "CodePage.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::string ToSystemBytes(const wxString& text)
{
    return CodePageFromWide(text.ToStdWstring(), CP_ACP);
}

wxString FromSystemBytes(const std::string& bytes)
{
    return wxString(WideFromCodePage(bytes, CP_ACP));
}
