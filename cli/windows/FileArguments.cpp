#include "cli/FileArguments.h"

#include <algorithm>

#include "export/windows/WindowsApi.h"

namespace {

bool IsLead(char c)
{
    return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0;
}

// Where the file name starts in `path`: after its last \ or / or drive colon, counted
// in characters of the system's code page (a Shift-JIS character's second byte can be
// a backslash).
std::size_t NameStart(const std::string& path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsLead(path[i]) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            start = i + 1;
    }
    return start;
}

char Folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `name` matches `pattern` (`*` any characters, `?` one), letters of either case.
bool Matches(const char* pattern, const char* name)
{
    for (; *pattern; ++pattern) {
        if (*pattern == '*') {
            for (const char* rest = name;;) {
                if (Matches(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
                rest += IsLead(*rest) && rest[1] ? 2 : 1;
            }
        }
        if (!*name)
            return false;
        const int width = IsLead(*name) && name[1] ? 2 : 1;
        if (*pattern == '?') {
            name += width;
            continue;
        }
        const int patternWidth = IsLead(*pattern) && pattern[1] ? 2 : 1;
        if (patternWidth != width || Folded(pattern[0]) != Folded(name[0]) || (width == 2 && pattern[1] != name[1]))
            return false;
        pattern += patternWidth - 1;
        name += width;
    }
    return !*name;
}

std::vector<std::string> Expand(const std::string& pattern)
{
    std::vector<std::string> names;
    const std::size_t nameStart = NameStart(pattern);
    if (pattern.find_first_of("*?", 0) < nameStart)
        return names; // only the file name part is a pattern, as in the shell's own commands
    const std::string namePattern = pattern.substr(nameStart);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == ".." || (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            continue;
        // The system matches short (8.3) names too: "*.sgf" would take "a.sgf~".
        if (found.cAlternateFileName[0] && !Matches(namePattern.c_str(), name.c_str()))
            continue;
        names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name.insert(0, pattern, 0, nameStart);
    return names;
}

} // namespace

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& files)
{
    std::vector<std::string> expanded;
    for (const std::string& file : files) {
        std::vector<std::string> names = IsUnmatchedPattern(file) ? Expand(file) : std::vector<std::string>{};
        if (names.empty())
            expanded.push_back(file);
        else
            expanded.insert(expanded.end(), names.begin(), names.end());
    }
    return expanded;
}

bool IsUnmatchedPattern(const std::string& file)
{
    return file.find_first_of("*?") != std::string::npos;
}
