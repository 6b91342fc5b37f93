#include "export/index/LoadedFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<LoadedFile> LoadedFile::Read(const std::filesystem::path& file)
{
    const Descriptor in(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (in.get() < 0 || fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    // One more byte than the file holds, to see that it did not grow while read.
    void* memory = mmap(nullptr, size + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED)
        return std::nullopt;
    LoadedFile loaded(static_cast<char*>(memory), size);
    std::size_t have = 0;
    for (;;) {
        const ssize_t got = read(in.get(), loaded.data_ + have, size + 1 - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0 || (have += static_cast<std::size_t>(got)) > size)
            break;
    }
    if (have != size)
        return std::nullopt;
    return loaded;
}

LoadedFile::~LoadedFile()
{
    if (data_)
        munmap(data_, size_ + 1);
}
