#include "export/index/FileStamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

FileStamp StampFrom(const struct stat& info)
{
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.id = static_cast<std::uint64_t>(info.st_ino) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(info.st_dev);
    return stamp;
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    struct stat info {};
    if (stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return StampFrom(info);
}

std::vector<StampedFile> StampedFilesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name))
{
    std::vector<StampedFile> files;
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return files;
    // Each looked at by its name in the folder: no walk of the folder's path every time.
    const int at = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!wanted(name) || entry->d_type == DT_DIR)
            continue;
        if (files.capacity() == files.size())
            files.reserve(files.size() * 2 + 1024);
        struct stat info {};
        if (fstatat(at, entry->d_name, &info, 0) != 0) {
            files.push_back({std::string(name), std::nullopt}); // a link to nowhere, a file gone
            continue;
        }
        if (!S_ISREG(info.st_mode))
            continue; // a link to a folder, a pipe: nothing to read
        files.push_back({std::string(name), StampFrom(info)});
    }
    closedir(listing);
    return files;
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
