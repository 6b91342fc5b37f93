#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/index/FileStamp.h"
#include "export/index/LoadedFile.h"

// What the index read of each record file the last time, so that a rebuild reads only
// the records that are new or changed. It lives in one file beside the index, which the
// site can lose at any time: a missing, stale, foreign or damaged file (cut short, bytes
// changed) reads as empty and costs one full rebuild, never a wrong row. `format` names
// the program's way of reading and what it shows; a cache of another format is empty.
//
// A loaded cache is the file's bytes, read once, with its entries as views into them in
// name order: a site of tens of thousands of records costs one read and no copy of each
// row, whose part goes from these bytes straight into the index.
class IndexCache {
public:
    struct Entry {
        std::string_view name;
        FileStamp stamp;
        std::string_view part; // the record's part of its index entry (see IndexEntry.h)
    };

    static IndexCache Load(const std::filesystem::path& file, std::string_view format);

    // Saves the entries, in name order, through a temporary renamed over the file, not
    // waiting for the disk: a file lost or damaged on the way is only a cache lost.
    // Failures are ignored.
    static void Save(const std::filesystem::path& file, std::string_view format, std::vector<Entry> entries);

    // The entry of that name, or null.
    const Entry* Find(std::string_view name) const;
    std::size_t Size() const { return entries_.size(); }

    // Whether a record stamped `stamp` may be kept: a file changed within the clock's
    // last two seconds might change again within the same tick of its file system's
    // clock, unseen; it is read again next time instead.
    static bool Settled(const FileStamp& stamp, std::int64_t now);

private:
    std::optional<LoadedFile> file_; // the views below point into its bytes
    std::vector<Entry> entries_;     // in name order, each name once
};
