#pragma once

#include <string>

#include "export/SystemText.h"

// `path` written with "/" as this system writes it: "\" on Windows.
inline std::string NativePath(std::string path)
{
#ifdef _WIN32
    for (char& c : path)
        if (c == '/')
            c = '\\';
#endif
    return path;
}

// The message of a file that cannot be created, as this system shows it: the folder
// as this system writes it, then the name as the user typed it.
inline std::string CannotCreate(const std::string& folder, const std::string& name = "")
{
    return SystemText("ﾌｧｲﾙ ") + NativePath(folder) + name + SystemText(" を作成できません");
}
