/*
 * Splits a path at its last '/': "a/b" gives folder "a" and name "b", "/b" gives folder "/", and
 * "b" gives folder ".".
 */
#include "export/SystemPath.h"

std::string_view FileNamePart(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}
