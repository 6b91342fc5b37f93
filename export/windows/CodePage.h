#pragma once

#include <string>
#include <string_view>

// Windows only: text between the bytes of a code page (CP_ACP, CP_UTF8, ...) and
// UTF-16. A character the code page lacks becomes its nearest or default character.
std::wstring WideFromCodePage(std::string_view bytes, unsigned codePage);
std::string CodePageFromWide(std::wstring_view wide, unsigned codePage);
