#include "export/index/FileStamp.h"

#include "export/windows/WindowsApi.h"

namespace {

std::int64_t Ticks(const FILETIME& time)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA info {};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &info))
        return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    stamp.modified = Ticks(info.ftLastWriteTime);
    stamp.changed = Ticks(info.ftCreationTime);
    return stamp;
}

std::int64_t StampClockNow()
{
    FILETIME now {};
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

std::int64_t StampSecond()
{
    return 10000000;
}
