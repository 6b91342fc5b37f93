#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What tells the index that a record file changed since it was last read: its size,
// the time of its last write, the time its entry last changed (POSIX ctime, which no
// program can set back; on Windows the creation time) and its file number. A record
// written again gets a new write time or a new file number (a safe replacement makes a
// new file), and the entry's change time moves with any change at all.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds (POSIX) or 100 ns (Windows) since the system's epoch
    std::int64_t changed = 0;
    std::uint64_t id = 0; // device and inode, mixed (POSIX); 0 on Windows
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// The system's clock in the units of FileStamp's times, and one second in them.
std::int64_t StampClockNow();
std::int64_t StampSecond();

// The files of a folder whose names `wanted` takes, each with its stamp (none when the
// file cannot be looked at: a link to nowhere), folders left out; names as the system
// gives them (UTF-8 on Windows). One pass over the folder, then the files looked at by
// their names in it (on POSIX systems by two threads when there are thousands): a site's
// records are listed and stamped at every run.
struct StampedFile {
    std::string name;
    std::optional<FileStamp> stamp;
};
std::vector<StampedFile> StampedFilesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name));

// The names of the files (not folders) of a folder that `wanted` takes, as the system
// gives them (UTF-8 on Windows), in no particular order: a plain listing, with no look
// at each file.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name));
