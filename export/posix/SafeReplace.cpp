// Safe replacement on POSIX systems: a temporary made with O_EXCL beside the target,
// written, fsync'ed, renamed over the target, then the folder fsync'ed so that the rename
// itself survives a power cut.
#include "export/SafeReplace.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/FileErrors.h"
#include "export/ReplaceThroughTemporary.h"
#include "export/SaveBatch.h"
#include "export/SystemPath.h"
#include "export/TemporaryNames.h"

namespace {

// A temporary whose run was killed: old enough that no run is still writing it.
constexpr std::chrono::minutes kStaleAfter{10};

// The file that writing through `path` would reach: symbolic links followed one by one,
// each relative link taken from the folder of the link itself. A dangling link gives the
// place where its file would be. Throws FileCreateError naming `shown` for a loop.
std::string FollowLinks(const std::string& path, const std::string& shown)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status { };
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            throw FileCreateError(shown); // changed under us or unreadable: do not guess
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : FolderPart(current) + "/" + target;
    }
    throw FileCreateError(shown); // a loop of links
}

struct TargetMode {
    bool exists = false;
    mode_t mode = 0; // permission bits of the file being replaced
};

// A plain open-and-truncate would fail on a target that is not writable; so does this,
// before anything is written, without opening the target (a file watcher would see a
// write that never happened).
TargetMode CheckTargetWritable(const std::string& target, const std::string& shown)
{
    struct stat status { };
    if (::stat(target.c_str(), &status) != 0)
        return {}; // a new file; a missing folder fails when the temporary is made
    if (S_ISDIR(status.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileCreateError(shown);
    return {true, static_cast<mode_t>(status.st_mode & 07777)};
}

// Removes what killed runs left in `folder`, once a process for each folder. Only files
// of the temporaries' own pattern, owned by this user, not changed for a while, and not
// locked: a run that is writing its temporary holds a lock on it.
void RemoveStaleTemporaries(const std::string& folder)
{
    struct stat folderStatus { };
    if (::stat(folder.c_str(), &folderStatus) != 0)
        return;
    // A folder is known by its inode and its full name: a folder removed and made anew
    // elsewhere may get the inode of one swept before.
    char* fullName = ::realpath(folder.c_str(), nullptr);
    if (!fullName)
        return;
    std::string name(fullName);
    std::free(fullName);
    if (!FirstSweepOf(std::to_string(folderStatus.st_dev) + ':' + std::to_string(folderStatus.st_ino) + ':' + name))
        return;

    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status { };
        const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                           now - std::chrono::system_clock::from_time_t(status.st_mtime) > kStaleAfter &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale)
            (void)::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

class TemporaryFile : public BufferedSink {
public:
    // Creates a new temporary in `folder`; false when the folder cannot hold one.
    // It gets 0666 less the umask, like any new file, or the replaced file's own bits.
    bool Create(const std::string& folder, const TargetMode& target)
    {
        folder_ = folder;
        return CreateUnderFreshName(path_, folder + "/", [&](const std::string& path) {
            fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd_ < 0)
                return errno == EEXIST ? NewFile::NameTaken : NewFile::Failed;
            // Held until the rename: tells a later run's clean-up that this one lives.
            (void)::flock(fd_, LOCK_EX | LOCK_NB);
            if (target.exists)
                (void)::fchmod(fd_, target.mode);
            return NewFile::Made;
        });
    }
    ~TemporaryFile()
    {
        CloseFile();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Whether every byte written reached the disk.
    bool FinishAndFlush() { return Finish() && ::fsync(fd_) == 0; }

    // Whether every byte written reached the file, which is closed and left for a batch
    // to flush and rename: its path.
    std::optional<std::string> FinishAndKeep()
    {
        if (!Finish() || !CloseFile())
            return std::nullopt;
        return std::exchange(path_, std::string());
    }

    // Renames the temporary over `target` (still locked, so no clean-up can take it
    // first), then makes the rename durable.
    bool MoveOver(const std::string& target, bool waitForDisk = true)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        CloseFile();
        if (waitForDisk)
            SaveBatch::FlushFolder(folder_);
        return true;
    }

protected:
    bool WriteThrough(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

private:
    bool CloseFile()
    {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }
    std::string folder_;
    std::string path_;
    int fd_ = -1;
};

} // namespace

void ReplaceThroughTemporary(const std::string& path, const std::function<void(ByteSink&)>& writeContent,
                             SaveBatch* batch, bool waitForDisk)
{
    const std::string target = FollowLinks(path, path);
    const TargetMode mode = CheckTargetWritable(target, path);
    const std::string folder = FolderPart(target);
    // A name too long for the folder fails now, not at the rename (which a batch makes later).
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName > 0 && FileNamePart(target).size() > static_cast<std::size_t>(longestName))
        throw FileCreateError(path);
    RemoveStaleTemporaries(folder);
    TemporaryFile temporary; // removed again unless it became the target
    if (!temporary.Create(folder, mode))
        throw FileCreateError(path);
    writeContent(temporary);
    if (batch) {
        const std::size_t bytes = temporary.Written();
        std::optional<std::string> written = temporary.FinishAndKeep();
        if (!written)
            throw StreamWriteError();
        batch->Stage(std::move(*written), target, path, folder, bytes);
        return;
    }
    if (!(waitForDisk ? temporary.FinishAndFlush() : temporary.Finish()))
        throw StreamWriteError();
    if (!temporary.MoveOver(target, waitForDisk))
        throw FileCreateError(path);
}
