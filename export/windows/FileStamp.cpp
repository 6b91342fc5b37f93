/*
 * Reads file sizes and times from Windows for the index. StampOf turns a file's attributes into a
 * stamp, and StampedFilesIn and FileNamesIn list a folder's wanted entries. StampClockNow and
 * StampSecond give the current time and one second in the same 100-nanosecond ticks.
 */
#include "export/index/FileStamp.h"

#include "export/windows/WindowsApi.h"

namespace {

std::int64_t Ticks(const FILETIME& time)
{
    // FILETIME splits its count into two 32-bit halves, so the high half is shifted up and joined
    // with the low one.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &info))
        return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    stamp.modified = Ticks(info.ftLastWriteTime);
    stamp.changed = Ticks(info.ftCreationTime);
    return stamp;
}

std::vector<StampedFile> StampedFilesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name))
{
    std::vector<StampedFile> files;
    std::error_code error;
    // The first error ends the listing, and the entries gathered so far are returned.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto utf8 = it->path().filename().u8string();
        std::string name(utf8.begin(), utf8.end());
        if (!wanted(name))
            continue;
        std::error_code kind;
        // An entry that vanished, or whose kind cannot be read, is still listed; its stamp is
        // empty when its attributes cannot be read.
        if (!it->is_regular_file(kind) && it->exists(kind))
            continue; // a folder, a device
        files.push_back({std::move(name), StampOf(it->path())});
    }
    return files;
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name))
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto utf8 = it->path().filename().u8string();
        std::string name(utf8.begin(), utf8.end());
        std::error_code kind;
        if (wanted(name) && !it->is_directory(kind))
            names.push_back(std::move(name));
    }
    return names;
}

std::int64_t StampClockNow()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

std::int64_t StampSecond()
{
    // FILETIME counts 100-nanosecond intervals, so one second is ten million ticks.
    return 10000000;
}
