/*
 * Converts between code pages by way of UTF-16. Each direction first asks Windows for the length
 * it needs, then converts into a buffer of exactly that size. System text is the ANSI code page's
 * bytes.
 */
#include "export/windows/CodePage.h"
#include "export/SystemText.h"

#include "export/windows/WindowsApi.h"

std::wstring WideFromCodePage(std::string_view bytes, unsigned codePage)
{
    // Empty input gives empty output without calling Windows; a first call that fails returns zero
    // and also leaves the result empty.
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string CodePageFromWide(std::wstring_view wide, unsigned codePage)
{
    if (wide.empty())
        return {};
    const int length = static_cast<int>(wide.size());
    std::string bytes(
        static_cast<std::size_t>(WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

std::string SystemText(std::string_view utf8)
{
    // Each Windows call converts only between one code page and UTF-16, so this takes two steps.
    return CodePageFromWide(WideFromCodePage(utf8, CP_UTF8), CP_ACP);
}

std::string Utf8FromSystemText(std::string_view text)
{
    return CodePageFromWide(WideFromCodePage(text, CP_ACP), CP_UTF8);
}
