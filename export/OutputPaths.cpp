/*
 * Forms each output path by joining fixed parts with kPathSeparator, starting from ".", so each
 * path is relative to the current directory.
 */
#include "export/OutputPaths.h"

namespace {

std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string path;
    for (std::string_view part : parts) {
        // No separator goes before the first part: {".", "SGF"} gives "./SGF" with '/'.
        if (!path.empty())
            path += kPathSeparator;
        path += part;
    }
    return path;
}

} // namespace

std::string RecordFolderPath()
{
    return Join({".", "SGF"});
}

std::string RecordFilePath(std::string_view baseName)
{
    return Join({".", "SGF", std::string(baseName) + ".sgf"});
}

std::string PageFolderPath(ViewerLanguage language)
{
    return Join({".", "HTML", language == ViewerLanguage::English ? "TavlioEng" : "TavlioJpn"});
}

std::string PageFilePath(std::string_view baseName, ViewerLanguage language)
{
    // Any language but English takes the TavlioJpn folder.
    return PageFolderPath(language) + kPathSeparator + std::string(baseName) + ".htm";
}

std::string BoardFolderPath()
{
    return Join({".", "HTML", "Board"});
}

std::string BoardPageFilePath(std::string_view baseName)
{
    return Join({".", "HTML", "Board", std::string(baseName) + ".htm"});
}
