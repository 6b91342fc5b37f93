/*
 * Gathers pieces in a 256 KiB buffer and hands it to WriteThrough when the next piece would
 * overflow it; after a failure Write only counts bytes and Finish returns false.
 */
#include "export/ByteSink.h"

void BufferedSink::Write(std::string_view bytes)
{
    written_ += bytes.size();
    if (failed_)
        return;
    if (buffer_.capacity() < kBufferSize)
        buffer_.reserve(kBufferSize);
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.append(bytes);
        return;
    }
    if (!Finish())
        return;
    if (bytes.size() >= kBufferSize / 2)
        failed_ = !WriteThrough(bytes);
    else
        buffer_.append(bytes);
}

bool BufferedSink::Finish()
{
    if (!failed_ && !buffer_.empty())
        failed_ = !WriteThrough(buffer_);
    buffer_.clear();
    return !failed_;
}
