#include "export/FileErrors.h"

#include <csignal>

#include "export/SystemText.h"

// The words are the system's 8-bit text, like the path between them.
FileCreateError::FileCreateError(const std::string& path)
    : FileError(SystemText(kBefore) + path + SystemText(kAfter)), path_(path)
{
}

StreamWriteError::StreamWriteError() : FileError(SystemText(kMessage))
{
}

void ReportFileSizeLimitAsWriteError()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
