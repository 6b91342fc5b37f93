#include "export/index/FileStamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

namespace {

FileStamp StampFrom(const struct stat& info)
{
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.id =
        static_cast<std::uint64_t>(info.st_ino) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(info.st_dev);
    return stamp;
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    struct stat info { };
    if (stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return StampFrom(info);
}

namespace {

// Stamps the files by their names in the folder `at`, a run of them at a time, taking
// the next run from `next` until none is left; a file that is gone or no regular file
// is marked for leaving out. Threads that share `next` share the work however the
// system schedules them.
constexpr std::size_t kFilesPerTake = 256;

void StampFiles(int at, std::vector<StampedFile>& files, std::vector<char>& keep, std::atomic<std::size_t>& next)
{
    for (;;) {
        const std::size_t from = next.fetch_add(kFilesPerTake, std::memory_order_relaxed);
        if (from >= files.size())
            return;
        const std::size_t to = std::min(files.size(), from + kFilesPerTake);
        for (std::size_t i = from; i < to; ++i) {
            struct stat info { };
            if (fstatat(at, files[i].name.c_str(), &info, 0) != 0)
                continue; // a link to nowhere, a file gone: listed without a stamp
            if (S_ISREG(info.st_mode))
                files[i].stamp = StampFrom(info);
            else
                keep[i] = 0; // a link to a folder, a pipe: nothing to read
        }
    }
}

// Below this many files, a second thread costs more than it saves.
constexpr std::size_t kFilesForTwoThreads = 2048;

// Gives `take` the name of each file (not folder) of the open listing that `wanted`
// takes, after reserving room in `list` for as many as the folder's size suggests (a
// few dozen bytes an entry on the common file systems): a list that grows by copies
// touches fresh memory again and again, which costs more than the pages it never uses.
template <typename List, typename Take>
void EachFileName(DIR* listing, bool (*wanted)(std::string_view name), List& list, Take take)
{
    struct stat folderInfo { };
    if (fstat(dirfd(listing), &folderInfo) == 0 && folderInfo.st_size > 0)
        list.reserve(std::min<std::size_t>(static_cast<std::size_t>(folderInfo.st_size) / 16, std::size_t{1} << 22));
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (entry->d_type != DT_DIR && wanted(name))
            take(name);
    }
}

} // namespace

std::vector<StampedFile> StampedFilesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name))
{
    std::vector<StampedFile> files;
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return files;
    // The names first, then each looked at by its name in the folder (no walk of the
    // folder's path every time); a site of tens of thousands of records is looked at by
    // two threads that share the files: the system's work for each file is most of a
    // rebuild's cost.
    EachFileName(listing, wanted, files, [&](std::string_view name) {
        files.push_back({std::string(name), std::nullopt});
    });
    const int at = dirfd(listing);
    std::vector<char> keep(files.size(), 1);
    std::atomic<std::size_t> next{0};
    std::optional<std::thread> helper;
    if (files.size() >= kFilesForTwoThreads) {
        try {
            helper.emplace(StampFiles, at, std::ref(files), std::ref(keep), std::ref(next));
        } catch (const std::system_error&) {
            // no thread to be had: this one does it all
        }
    }
    StampFiles(at, files, keep, next);
    if (helper)
        helper->join();
    closedir(listing);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (keep[i] && kept++ != i)
            files[kept - 1] = std::move(files[i]);
    files.resize(kept);
    return files;
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder, bool (*wanted)(std::string_view name))
{
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return names;
    EachFileName(listing, wanted, names, [&](std::string_view name) { names.emplace_back(name); });
    closedir(listing);
    return names;
}

std::int64_t StampClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t StampSecond()
{
    return 1000000000;
}
