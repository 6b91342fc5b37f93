// Safe replacement on Windows: a temporary beside the target, written, flushed, and
// moved over the target with MOVEFILE_WRITE_THROUGH.
#include "SafeReplace.h"

#include <algorithm>
#include <filesystem>

#include "FileErrors.h"
#include "TemporaryNames.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

std::string FolderOf(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

struct TargetMode {
    bool exists = false;
    unsigned mode = 0; // permission bits of the file being replaced
};

// A target that exists must be one a plain open-for-writing would accept.
TargetMode CheckTargetWritable(const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        throw FileCreateError(path);
    CloseHandle(probe);
    return {true, 0};
}

class TemporaryFile {
public:
    // Creates a new temporary in `folder`; false when the folder cannot hold one.
    bool Create(const std::string& folder, const TargetMode&)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            path_ = (std::filesystem::path(folder) / NewTemporaryName()).string();
            handle_ = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE)
                return true;
            if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        path_.clear();
        return false;
    }
    ~TemporaryFile()
    {
        CloseFile();
        if (!path_.empty())
            DeleteFileA(path_.c_str());
    }

    bool WriteFlushClose(std::string_view bytes)
    {
        while (!bytes.empty()) {
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0)
                return false;
            bytes.remove_prefix(written);
        }
        return FlushFileBuffers(handle_) && CloseFile();
    }

    bool MoveOver(const std::string& target)
    {
        if (!MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        path_.clear();
        return true;
    }

private:
    bool CloseFile()
    {
        bool ok = handle_ == INVALID_HANDLE_VALUE || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};


} // namespace

void SafeReplaceFile(const std::string& path, std::string_view bytes)
{
    // A NUL byte would silently cut the name short at the system call.
    if (path.find('\0') != std::string::npos)
        throw FileCreateError(path);

    const TargetMode target = CheckTargetWritable(path);
    TemporaryFile temporary; // removed again unless it became the target
    if (!temporary.Create(FolderOf(path), target))
        throw FileCreateError(path);
    if (!temporary.WriteFlushClose(bytes))
        throw StreamWriteError();
    if (!temporary.MoveOver(path))
        throw FileCreateError(path);
}
