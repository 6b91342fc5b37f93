#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include "export/windows/WindowsApi.h"
#endif

#include "tests/support/ScratchFolder.h"
#include "tests/support/Shell.h"

// Text as the tests write it, with LF line ends: what a Windows console program writes
// ends each line with CR LF.
inline std::string TextLines(std::string text)
{
#ifdef _WIN32
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return lines;
#else
    return text;
#endif
}

// Standard input that is empty.
#ifdef _WIN32
inline const std::string kNoInput = "<NUL";
#else
inline const std::string kNoInput = "</dev/null";
#endif

// The kelvane-export under test. On Windows it is found from the test program's own
// place in the build tree (tests\ beside cli\), whatever the build tree is called there.
inline std::string ExportBinary()
{
#ifdef _WIN32
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path.resize(path.find_last_of('\\') + 1);
    return path + "..\\cli\\kelvane-export.exe";
#else
    return KELVANE_EXPORT_BINARY;
#endif
}

// One run of the built kelvane-export in the current directory.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// `arguments` goes through the shell as it stands, so it can redirect standard input;
// `prefix` goes before the program (a ulimit, a command that changes the user).
inline Outcome RunExport(const std::string& arguments, const std::string& prefix = "")
{
    const std::string command = prefix + " " + Quoted(ExportBinary()) + " " + arguments + " >.out 2>.err";
    const int status = Shell(command);
    Outcome outcome{status, TextLines(ReadBytes(".out")), TextLines(ReadBytes(".err"))};
    std::filesystem::remove(".out");
    std::filesystem::remove(".err");
    return outcome;
}
