// Safe replacement, what every system does alike; the temporary itself is the system's
// (ReplaceThroughTemporary.h).
#include "export/SafeReplace.h"

#include "export/FileErrors.h"
#include "export/ReplaceThroughTemporary.h"

namespace {

void Replace(const std::string& path, const std::function<void(ByteSink&)>& writeContent, SaveBatch* batch,
             bool waitForDisk)
{
    // A NUL byte would silently cut the name short at the system call.
    if (path.find('\0') != std::string::npos)
        throw FileCreateError(path);
    ReplaceThroughTemporary(path, writeContent, batch, waitForDisk);
}

} // namespace

void SafeReplaceFile(const std::string& path, std::string_view bytes, SaveBatch* batch)
{
    SafeReplaceFile(
        path, [bytes](ByteSink& out) { out.Write(bytes); }, batch);
}

void SafeReplaceFile(const std::string& path, const std::function<void(ByteSink&)>& writeContent, SaveBatch* batch)
{
    Replace(path, writeContent, batch, true);
}

void ReplaceFileWithoutWaiting(const std::string& path, const std::function<void(ByteSink&)>& writeContent)
{
    Replace(path, writeContent, nullptr, false);
}
