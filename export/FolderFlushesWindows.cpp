// Windows: a move with MOVEFILE_WRITE_THROUGH is durable when it returns; there is no
// folder to flush.
#include "FolderFlushes.h"

void FolderFlushes::Flush(const std::string&) {}

void FolderFlushes::FlushAll()
{
    folders_.clear();
}
