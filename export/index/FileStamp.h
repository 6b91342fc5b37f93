#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// What tells the index that a record file changed since it was last read: its size,
// the time of its last write, the time its entry last changed (POSIX ctime, which no
// program can set back; on Windows the creation time) and its file number. A record
// written again gets a new write time or a new file number (a safe replacement makes a
// new file), and the entry's change time moves with any change at all.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds (POSIX) or 100 ns (Windows) since the system's epoch
    std::int64_t changed = 0;
    std::uint64_t id = 0;      // device and inode, mixed (POSIX); 0 on Windows
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// The system's clock in the units of FileStamp's times, and one second in them.
std::int64_t StampClockNow();
std::int64_t StampSecond();
