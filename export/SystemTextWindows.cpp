/*
 * Converts the program's UTF-8 words to the ANSI code page in two steps through UTF-16. Each step
 * first asks the API for the length it needs, then converts into a buffer of exactly that size.
 */
#include "SystemText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::string SystemText(std::string_view utf8)
{
    // Empty input returns at once, because a zero length would make both conversions report
    // failure.
    if (utf8.empty())
        return {};
    const int length = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), static_cast<int>(wide.size()));
    const int wideLength = static_cast<int>(wide.size());
    std::string text(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), static_cast<int>(text.size()), nullptr,
                        nullptr);
    return text;
}
