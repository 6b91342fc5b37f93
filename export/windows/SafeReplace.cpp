// Safe replacement on Windows: a temporary beside the target, written, flushed, and
// moved over the target with MOVEFILE_WRITE_THROUGH. Paths are the ANSI code page's
// bytes and go to the ANSI functions as they are.
#include "export/SafeReplace.h"

#include <algorithm>

#include "export/FileErrors.h"
#include "export/ReplaceThroughTemporary.h"
#include "export/SystemPath.h"
#include "export/TemporaryNames.h"

#include "export/windows/WindowsApi.h"

namespace {

// A temporary whose run was killed: old enough that no run is still writing it.
constexpr ULONGLONG kStaleAfter = 10ull * 60 * 10'000'000; // 10 minutes, in 100 ns

std::string Join(const std::string& folder, const std::string& name)
{
    return folder + "\\" + name;
}

// A target that exists must be one a plain open-for-writing would accept: not a folder,
// not read-only. It is not opened.
void CheckTargetWritable(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return; // a new file; a missing folder fails when the temporary is made
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        throw FileCreateError(path);
}

// Removes what killed runs left in `folder`, once a process for each folder: files of
// the temporaries' pattern not written for a while. A temporary that a live run is
// writing is open without sharing and cannot be deleted.
void RemoveStaleTemporaries(const std::string& folder)
{
    char fullName[MAX_PATH];
    const DWORD length = GetFullPathNameA(folder.c_str(), MAX_PATH, fullName, nullptr);
    if (length == 0 || length >= MAX_PATH || !FirstSweepOf(std::string(fullName, length)))
        return;

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Join(folder, TemporaryWildcard()).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    const ULONGLONG now = (static_cast<ULONGLONG>(nowTime.dwHighDateTime) << 32) | nowTime.dwLowDateTime;
    do {
        const ULONGLONG written =
            (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryName(found.cFileName) &&
            now > written + kStaleAfter)
            DeleteFileA(Join(folder, found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

class TemporaryFile : public BufferedSink {
public:
    // Creates a new temporary in `folder`; false when the folder cannot hold one.
    bool Create(const std::string& folder)
    {
        return CreateUnderFreshName(path_, Join(folder, ""), [&](const std::string& path) {
            handle_ = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE)
                return NewFile::Made;
            return GetLastError() == ERROR_FILE_EXISTS ? NewFile::NameTaken : NewFile::Failed;
        });
    }
    ~TemporaryFile()
    {
        CloseFile();
        if (!path_.empty())
            DeleteFileA(path_.c_str());
    }
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Whether every byte written reached the disk.
    bool FinishFlushClose() { return Finish() && FlushFileBuffers(handle_) && CloseFile(); }
    bool FinishClose() { return Finish() && CloseFile(); }

    // The hidden mark goes with the temporary's name: the target is a plain file.
    bool MoveOver(const std::string& target, bool waitForDisk = true)
    {
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        const DWORD flags = MOVEFILE_REPLACE_EXISTING | (waitForDisk ? MOVEFILE_WRITE_THROUGH : 0);
        if (!MoveFileExA(path_.c_str(), target.c_str(), flags))
            return false;
        path_.clear();
        return true;
    }

protected:
    bool WriteThrough(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0)
                return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

private:
    bool CloseFile()
    {
        const bool ok = handle_ == INVALID_HANDLE_VALUE || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace

// Each file is moved over its target at once: a batch waits for nothing here.
void ReplaceThroughTemporary(const std::string& path, const std::function<void(ByteSink&)>& writeContent, SaveBatch*,
                             bool waitForDisk)
{
    CheckTargetWritable(path);
    const std::string folder = FolderPart(path);
    RemoveStaleTemporaries(folder);
    TemporaryFile temporary; // removed again unless it became the target
    if (!temporary.Create(folder))
        throw FileCreateError(path);
    writeContent(temporary);
    if (!(waitForDisk ? temporary.FinishFlushClose() : temporary.FinishClose()))
        throw StreamWriteError();
    if (!temporary.MoveOver(path, waitForDisk))
        throw FileCreateError(path);
}
