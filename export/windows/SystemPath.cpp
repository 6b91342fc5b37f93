#include "export/SystemPath.h"

#include "export/windows/WindowsApi.h"

namespace {

// Where the last separator is, stepping over double-byte characters of the code page.
std::string_view::size_type LastSeparator(std::string_view path)
{
    std::string_view::size_type last = std::string_view::npos;
    for (std::string_view::size_type i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '\\' || c == '/')
            last = i;
        else if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < path.size())
            ++i; // its second byte may be 0x5C and is no separator
    }
    return last;
}

} // namespace

std::string_view FileNamePart(std::string_view path)
{
    const auto separator = LastSeparator(path);
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string FolderPart(std::string_view path)
{
    const auto separator = LastSeparator(path);
    if (separator == std::string_view::npos)
        return ".";
    return separator == 0 ? std::string(path.substr(0, 1)) : std::string(path.substr(0, separator));
}
