#include "export/index/FileStamp.h"

#include <sys/stat.h>
#include <time.h>

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    struct stat info {};
    if (stat(file.c_str(), &info) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.id = static_cast<std::uint64_t>(info.st_ino) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(info.st_dev);
    return stamp;
}

std::int64_t StampClockNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t StampSecond()
{
    return 1000000000;
}
