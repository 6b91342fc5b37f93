#pragma once

#include <set>
#include <string>

// The folders whose renames still have to be made durable. A single save flushes its
// folder at once; a batch of saves (many records in one run) collects the folders here
// and flushes each one once at the end. Each file itself is flushed before its rename
// either way, so every name holds its complete old or complete new content throughout;
// only the renames of the batch wait to be made durable together.
class FolderFlushes {
public:
    FolderFlushes() = default;
    FolderFlushes(const FolderFlushes&) = delete;
    FolderFlushes& operator=(const FolderFlushes&) = delete;
    ~FolderFlushes() { FlushAll(); }

    void Add(const std::string& folder) { folders_.insert(folder); }
    void FlushAll(); // a folder that cannot be flushed changes nothing else

    // Flushes one folder now.
    static void Flush(const std::string& folder);

private:
    std::set<std::string> folders_;
};
