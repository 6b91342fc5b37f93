#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "export/index/FileStamp.h"

// What the index read of each record file the last time, so that a rebuild reads only
// the records that are new or changed. It lives in one file beside the index, which the
// site can lose at any time: a missing, stale, foreign or damaged file (cut short, bytes
// changed) reads as empty and costs one full rebuild, never a wrong row. `format` names
// the program's way of reading and what it shows; a cache of another format is empty.
class IndexCache {
public:
    struct Entry {
        FileStamp stamp;
        std::string part; // the record's part of its index entry (see IndexEntry.h)
    };

    static IndexCache Load(const std::filesystem::path& file, std::string_view format);

    // Saves the entries (through a temporary renamed over the file, not waiting for the
    // disk: a file lost or damaged on the way is only a cache lost). Failures are ignored.
    void Save(const std::filesystem::path& file, std::string_view format) const;

    const Entry* Find(const std::string& name) const;
    std::size_t Size() const { return entries_.size(); }
    void Put(std::string name, Entry entry) { entries_[std::move(name)] = std::move(entry); }

    // Whether a record stamped `stamp` may be kept: a file changed within the clock's
    // last two seconds might change again within the same tick of its file system's
    // clock, unseen; it is read again next time instead.
    static bool Settled(const FileStamp& stamp, std::int64_t now);

private:
    std::unordered_map<std::string, Entry> entries_;
};
