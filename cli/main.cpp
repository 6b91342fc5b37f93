/*
 * The kelvane-export entry point: sets up file size error reporting and binary standard input,
 * passes the arguments after the program name to RunExportCommand, and turns any exception that
 * escapes into status 1.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ExportCommand.h"
#include "export/FileErrors.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    ReportFileSizeLimitAsWriteError();
#ifdef _WIN32
    // A record is bytes: no CR LF translation on standard input.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return RunExportCommand(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "kelvane-export: " << e.what() << '\n';
        return 1;
    }
}
