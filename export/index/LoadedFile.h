#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

// A whole file's bytes in memory at once, for the index's cache of megabytes that every
// run reads: on POSIX systems the file's own pages mapped in one go, on Windows the file
// read into memory.
class LoadedFile {
public:
    // The file's bytes, or nothing when it cannot be read whole (missing, a folder,
    // changed in size while read, no memory).
    static std::optional<LoadedFile> Read(const std::filesystem::path& file);

    LoadedFile(LoadedFile&& other) noexcept : data_(other.data_), size_(other.size_), mapped_(other.mapped_)
    {
        other.data_ = nullptr;
    }
    LoadedFile& operator=(LoadedFile&&) = delete;
    LoadedFile(const LoadedFile&) = delete;
    ~LoadedFile();

    std::string_view Bytes() const { return {data_, size_}; }

private:
    LoadedFile(char* data, std::size_t size, bool mapped = false) : data_(data), size_(size), mapped_(mapped) { }
    char* data_;
    std::size_t size_;
    bool mapped_; // POSIX: a mapping of the file rather than bytes of its own
};
