/*
 * Flushes a folder by opening it as a directory and calling fsync; a folder that cannot be opened,
 * or whose fsync fails, is skipped.
 */
#include "FolderFlushes.h"

#include <fcntl.h>
#include <unistd.h>

void FolderFlushes::Flush(const std::string& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

void FolderFlushes::FlushAll()
{
    for (const std::string& folder : folders_)
        Flush(folder);
    folders_.clear();
}
