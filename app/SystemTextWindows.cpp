// The ANSI code page, converted as an ANSI control converts: a character the code page
// lacks becomes its nearest or default character, never an empty text.
#include "SystemText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::string ToSystemBytes(const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    if (wide.empty())
        return {};
    const int length = static_cast<int>(wide.size());
    std::string bytes(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

wxString FromSystemBytes(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wxString(wide);
}
