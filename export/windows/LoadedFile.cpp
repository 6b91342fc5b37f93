#include "export/index/LoadedFile.h"

#include <fstream>
#include <new>

std::optional<LoadedFile> LoadedFile::Read(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(file, error));
    if (error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    char* data = in ? new (std::nothrow) char[size + 1] : nullptr;
    if (!data)
        return std::nullopt;
    LoadedFile loaded(data, size);
    in.read(data, static_cast<std::streamsize>(size + 1));
    // All of it and no more: a file that changed in size while read is not taken.
    if (static_cast<std::size_t>(in.gcount()) != size || in.bad())
        return std::nullopt;
    return loaded;
}

LoadedFile::~LoadedFile()
{
    delete[] data_;
}
