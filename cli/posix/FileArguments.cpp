/*
 * Here the shell has expanded patterns, so arguments pass unchanged.
 */
#include "cli/FileArguments.h"

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& files)
{
    return files;
}

bool IsUnmatchedPattern(const std::string&)
{
    return false;
}
