#pragma once

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

// Runs a command through the system's shell (sh, or cmd on Windows); its exit status.
inline int Shell(const std::string& command)
{
#ifdef _WIN32
    // cmd /c takes away the first and the last double quote of a line that has more:
    // one pair more around the whole keeps the command's own.
    return std::system(("\"" + command + "\"").c_str());
#else
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// `text` as one word for the shell.
inline std::string Quoted(const std::string& text)
{
#ifdef _WIN32
    return "\"" + text + "\""; // the words the tests quote hold no double quote
#else
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}
