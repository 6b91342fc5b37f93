#include "cli/RecordInput.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#ifndef O_BINARY
#define O_BINARY 0 // POSIX reads bytes as they are anyway
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

RecordInput Failed(int error)
{
    return {false, {}, std::strerror(error)};
}

// Reads `fd` to its end into `bytes`, expecting about `expected` bytes; 0 or an errno.
int ReadToEnd(int fd, std::size_t expected, std::string& bytes)
{
    // A file's size plus one byte, so that one read also sees its end; a stream
    // starts with a large block and grows by half each time it is full.
    std::size_t capacity = expected > 0 ? expected + 1 : std::size_t{1} << 18;
    std::size_t filled = 0;
    bytes.resize(capacity);
    for (;;) {
        if (filled == capacity) {
            capacity += capacity / 2;
            bytes.resize(capacity);
        }
        const std::size_t want = capacity - filled;
        // Some systems refuse a single read of 2 GiB or more.
        const auto got =
            ::read(fd, bytes.data() + filled, static_cast<unsigned>(want < (1u << 30) ? want : (1u << 30)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return 0;
}

RecordInput ReadDescriptor(int fd)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return Failed(errno);
    if (S_ISDIR(status.st_mode))
        return Failed(EISDIR);
    const std::size_t expected = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    RecordInput input;
    try {
        if (const int error = ReadToEnd(fd, expected, input.bytes))
            return Failed(error);
    } catch (const std::bad_alloc&) {
        return Failed(ENOMEM);
    } catch (const std::length_error&) {
        return Failed(ENOMEM);
    }
    input.ok = true;
    return input;
}

} // namespace

RecordInput ReadRecordFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
#ifdef _WIN32
        // Windows does not open a folder as a file at all, and says "Permission denied".
        struct _stat64 status { };
        if (error == EACCES && ::_stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFDIR))
            return Failed(EISDIR);
#endif
        return Failed(error);
    }
    RecordInput input = ReadDescriptor(fd);
    ::close(fd);
    return input;
}

RecordInput ReadStandardInput()
{
    return ReadDescriptor(0);
}
