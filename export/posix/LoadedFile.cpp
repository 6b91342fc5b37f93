#include "export/index/LoadedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) { }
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

// An empty file maps to nothing; it is read as these bytes.
char gNoBytes[1] = {};

} // namespace

std::optional<LoadedFile> LoadedFile::Read(const std::filesystem::path& file)
{
    const Descriptor in(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info { };
    if (in.get() < 0 || fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size == 0)
        return LoadedFile(gNoBytes, 0, false);
    // The file's own pages, mapped in one go: no copy of megabytes and no page of fresh
    // memory to clear, which cost most of a run that finds nothing new. The index's
    // cache is only ever replaced whole (a temporary renamed over it), never written in
    // place, so the mapped file keeps its bytes for as long as they are used.
    void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in.get(), 0);
    if (memory == MAP_FAILED)
        return std::nullopt;
    LoadedFile loaded(static_cast<char*>(memory), size, true);
    // A file that changed in size while it was mapped is not taken.
    struct stat after { };
    if (fstat(in.get(), &after) != 0 || after.st_size != info.st_size)
        return std::nullopt;
    return loaded;
}

LoadedFile::~LoadedFile()
{
    if (data_ && mapped_)
        munmap(data_, size_);
}
