#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

// A whole file read into memory once, for the index's cache of megabytes that every run
// reads: its pages are made in one go rather than one fault at a time.
class LoadedFile {
public:
    // The file's bytes, or nothing when it cannot be read whole (missing, a folder,
    // changed in size while read, no memory).
    static std::optional<LoadedFile> Read(const std::filesystem::path& file);

    LoadedFile(LoadedFile&& other) noexcept : data_(other.data_), size_(other.size_) { other.data_ = nullptr; }
    LoadedFile& operator=(LoadedFile&&) = delete;
    LoadedFile(const LoadedFile&) = delete;
    ~LoadedFile();

    std::string_view Bytes() const { return {data_, size_}; }

private:
    LoadedFile(char* data, std::size_t size) : data_(data), size_(size) {}
    char* data_;
    std::size_t size_;
};
