/*
 * Reads and writes the cache file. The file holds a magic line and the format line, then for each
 * entry a line of six space-separated numbers followed by the raw name bytes, the part bytes and a
 * newline, and last an "end COUNT HASH" line whose hash covers everything before it. Load checks
 * that last line and the checksum first, then walks the body with Cursor; any mismatch gives an
 * empty cache. Loaded entries are views into the LoadedFile that the cache keeps, and Find
 * binary-searches them by name.
 */
#include "export/index/IndexCache.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <utility>
#include <system_error>

namespace {

constexpr std::string_view kMagic = "kelvane-index-cache 3\n";

// A check of the file's bytes against damage (not against anyone who means it): the
// cache of a big site is megabytes, read at every run, so four words are mixed at a
// step, each into a hash of its own (no step waits for the one before), and the four
// are mixed together at the end.
std::uint64_t Checksum(std::string_view bytes)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    // Folding the length into the first lane makes inputs that differ only by trailing zero bytes
    // hash differently, since the zero-padded tail alone would not tell "ab" from "ab\0".
    std::uint64_t lanes[4] = {0x6A09E667F3BCC909ull ^ bytes.size(), 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                              0xA54FF53A5F1D36F1ull};
    const auto mix = [](std::uint64_t& hash, std::uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        // The multiply never lets high bits reach low ones; shifting them down and folding them
        // back in does.
        hash ^= hash >> 29;
    };
    std::size_t at = 0;
    // memcpy reads unaligned words in the machine's byte order, so a cache written on a machine of
    // the other order fails the check and reads as empty.
    for (; at + 32 <= bytes.size(); at += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + at, 32);
        for (int k = 0; k < 4; ++k)
            mix(lanes[k], words[k]);
    }
    std::uint64_t hash = lanes[0];
    for (int k = 1; k < 4; ++k)
        mix(hash, lanes[k]);
    // For 45 bytes, one 32-byte block goes through the lanes, one word (bytes 32 to 39) follows
    // here, and five bytes are left for the tail.
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        mix(hash, word);
    }
    std::uint64_t tail = 0;
    // The tail is packed little-end first; an empty tail is still mixed in, as 0.
    for (std::size_t k = 0; at + k < bytes.size(); ++k)
        tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    mix(hash, tail);
    return hash;
}

// Reads the file's fields in order; any mismatch leaves it failed.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) { }
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

    void Expect(std::string_view literal)
    {
        if (ok_ && text_.substr(at_, literal.size()) == literal)
            at_ += literal.size();
        else
            ok_ = false;
    }

    // Parses a number that must be followed by `after` and consumes both. It fails on no digits,
    // on overflow, or on another next byte; an unsigned type also fails on a minus sign.
    template <typename Number> Number Read(char after)
    {
        Number value{};
        if (!ok_)
            return value;
        const char* begin = text_.data() + at_;
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        // The end is compared before *end is read, so a number at the very end of the text fails
        // rather than reading past it.
        if (error != std::errc() || end == text_.data() + text_.size() || *end != after) {
            ok_ = false;
            return value;
        }
        at_ += static_cast<std::size_t>(end - begin) + 1;
        return value;
    }

    std::string_view Bytes(std::size_t length)
    {
        // at_ never exceeds the size, so this subtraction cannot wrap, while at_ + length could
        // with a huge length taken from the file.
        if (!ok_ || text_.size() - at_ < length) {
            ok_ = false;
            return {};
        }
        const std::string_view bytes = text_.substr(at_, length);
        at_ += length;
        return bytes;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

} // namespace

bool IndexCache::Settled(const FileStamp& stamp, std::int64_t now)
{
    // With now at 100 seconds, a file stamped at 98 or later is not settled, because the
    // comparison is strict.
    const std::int64_t settled = now - 2 * StampSecond();
    return stamp.modified < settled && stamp.changed < settled;
}

const IndexCache::Entry* IndexCache::Find(std::string_view name) const
{
    // This needs entries_ in rising name order, which Load checks and Save writes.
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                        [](const Entry& entry, std::string_view key) { return entry.name < key; });
    return found != entries_.end() && found->name == name ? &*found : nullptr;
}

IndexCache IndexCache::Load(const std::filesystem::path& file, std::string_view format)
{
    std::optional<LoadedFile> loaded = LoadedFile::Read(file);
    if (!loaded)
        return {};
    const std::string_view text = loaded->Bytes();
    // The last line holds the number of entries and a checksum of everything before it.
    const auto lastLine = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    // rfind starts one byte before the final newline, so lastLine is the newline that ends the
    // body; a file of a single line has none and reads as empty.
    if (text.empty() || text.back() != '\n' || lastLine == std::string_view::npos)
        return {};
    const std::string_view body = text.substr(0, lastLine + 1);
    Cursor end(text.substr(lastLine + 1));
    end.Expect("end ");
    const auto count = end.Read<std::size_t>(' ');
    const auto hash = end.Read<std::uint64_t>('\n');
    if (!end.ok() || hash != Checksum(body))
        return {};

    IndexCache cache;
    Cursor cursor(body);
    cursor.Expect(kMagic);
    cursor.Expect(format);
    cursor.Expect("\n");
    // Every entry takes several bytes of the body, so a larger count cannot be real; without this
    // guard the reserve below could ask for a huge vector.
    if (!cursor.ok() || count > body.size())
        return {};
    cache.entries_.reserve(count);
    // After a failure the reads return zeros and empty views; the loop stops at its next test, and
    // the check below rejects the cache.
    for (std::size_t i = 0; i < count && cursor.ok(); ++i) {
        const auto nameLength = cursor.Read<std::size_t>(' ');
        Entry entry;
        entry.stamp.size = cursor.Read<std::uint64_t>(' ');
        entry.stamp.modified = cursor.Read<std::int64_t>(' ');
        entry.stamp.changed = cursor.Read<std::int64_t>(' ');
        entry.stamp.id = cursor.Read<std::uint64_t>(' ');
        const auto partLength = cursor.Read<std::size_t>('\n');
        // The name starts right after the header's newline, which the Read before it consumed.
        entry.name = cursor.Bytes(nameLength);
        entry.part = cursor.Bytes(partLength);
        cursor.Expect("\n");
        // Names come in strictly rising order, or the file is not one this program wrote.
        if (!cache.entries_.empty() && !(cache.entries_.back().name < entry.name))
            return {};
        cache.entries_.push_back(entry);
    }
    // The body must end exactly after the counted entries; extra bytes mean the count and the body
    // disagree.
    if (!cursor.ok() || cursor.at() != body.size())
        return {};
    // The move keeps the same data pointer, so the entries' views stay valid inside the cache.
    cache.file_.emplace(std::move(*loaded));
    return cache;
}

void IndexCache::Save(const std::filesystem::path& file, std::string_view format, std::vector<Entry> entries)
{
    // One entry per name is kept, because Load rejects any name that does not rise strictly.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    entries.erase(
        std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name == b.name; }),
        entries.end());
    std::string text(kMagic);
    text.append(format);
    text += '\n';
    // An estimate of the final size that saves regrowth; 64 allows for the end line.
    std::size_t bytes = text.size() + 64;
    for (const Entry& entry : entries)
        bytes += entry.name.size() + entry.part.size() + 110;
    text.reserve(bytes);
    for (const Entry& entry : entries) {
        text += std::to_string(entry.name.size()) + ' ' + std::to_string(entry.stamp.size) + ' ' +
                std::to_string(entry.stamp.modified) + ' ' + std::to_string(entry.stamp.changed) + ' ' +
                std::to_string(entry.stamp.id) + ' ' + std::to_string(entry.part.size()) + '\n';
        text += entry.name;
        text += entry.part;
        text += '\n';
    }
    // The checksum covers exactly the text written so far, which is what Load later takes as the
    // body.
    text += "end " + std::to_string(entries.size()) + ' ' + std::to_string(Checksum(text)) + '\n';

    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        // Any failure to open or write returns and leaves the previous cache file as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush())
            return;
    }
    std::error_code ignored;
    // The rename replaces the old file in one step; when it fails, the temporary is removed so
    // that no stale ".new" lingers.
    std::filesystem::rename(temporary, file, ignored);
    if (ignored)
        std::filesystem::remove(temporary, ignored);
}
