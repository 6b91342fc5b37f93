/*
 * Collects temporaries that are already written and closed, and puts them over their targets in
 * groups. Stage adds one and commits once the file count or byte total reaches its limit. Commit
 * makes each file durable, renames it and then flushes every folder it touched, once each.
 * TakeFailures hands over the shown paths that failed and empties the list.
 */
#include "export/SaveBatch.h"

#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void SaveBatch::FlushFolder(const std::string& folder)
{
    // A folder that cannot be flushed changes nothing else.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

void SaveBatch::Stage(std::string temporary, std::string target, std::string shownPath, std::string folder,
                      std::size_t bytes)
{
    staged_.push_back({std::move(temporary), std::move(target), std::move(shownPath), std::move(folder)});
    stagedBytes_ += bytes;
    if (staged_.size() >= kMostFiles || stagedBytes_ >= kMostBytes)
        Commit();
}

void SaveBatch::Commit()
{
    if (staged_.empty())
        return;
    // One flush for each file system the temporaries are on, instead of one per file.
    std::set<dev_t> flushed;
    for (const Staged& file : staged_) {
        struct stat status { };
        // A failed stat, or a device already seen, skips the file, so ten temporaries on one disk
        // cost one syncfs.
        if (::stat(file.temporary.c_str(), &status) != 0 || !flushed.insert(status.st_dev).second)
            continue;
        const int fd = ::open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (::syncfs(fd) != 0)
                flushed.erase(status.st_dev); // the files are flushed one by one below
            ::close(fd);
        }
    }
    std::set<std::string> folders;
    for (const Staged& file : staged_) {
        struct stat status { };
        bool durable = ::stat(file.temporary.c_str(), &status) == 0 && flushed.count(status.st_dev) > 0;
        if (!durable) {
            const int fd = ::open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
            durable = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
        }
        // Only a file whose bytes are known to be on disk is renamed. Otherwise its target keeps
        // its old content, the temporary is removed and its shown path waits for TakeFailures.
        if (durable && ::rename(file.temporary.c_str(), file.target.c_str()) == 0) {
            folders.insert(file.folder);
        } else {
            ::unlink(file.temporary.c_str());
            failures_.push_back(file.shownPath);
        }
    }
    // The folders are flushed after every rename, so that the renames themselves are durable.
    for (const std::string& folder : folders)
        FlushFolder(folder);
    staged_.clear();
    stagedBytes_ = 0;
}

std::vector<std::string> SaveBatch::TakeFailures()
{
    return std::exchange(failures_, {});
}
