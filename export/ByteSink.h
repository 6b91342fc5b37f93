#pragma once

#include <string>
#include <string_view>

// Where a file's content is written, piece by piece. A sink that cannot take more (a
// full disk) remembers it and lets the writer go on to the end; its owner asks after.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// Collects the pieces into one string.
class StringSink : public ByteSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Collects small pieces into large writes, and passes large pieces straight on, so a
// page of millions of short runs costs a few system calls. `WriteThrough` does the
// platform's writing; once it fails, nothing more is written.
class BufferedSink : public ByteSink {
public:
    void Write(std::string_view bytes) override;
    // Writes what is still buffered; whether everything reached the file.
    bool Finish();
    // How many bytes were given to Write.
    std::size_t Written() const { return written_; }

protected:
    virtual bool WriteThrough(std::string_view bytes) = 0;

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    std::string buffer_;
    bool failed_ = false;
    std::size_t written_ = 0;
};
