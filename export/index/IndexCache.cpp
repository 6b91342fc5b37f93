#include "export/index/IndexCache.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr std::string_view kMagic = "kelvane-index-cache\n";

std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Reads the file's fields in order; any mismatch leaves it failed.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

    void Expect(std::string_view literal)
    {
        if (ok_ && text_.substr(at_, literal.size()) == literal)
            at_ += literal.size();
        else
            ok_ = false;
    }

    template <typename Number>
    Number Read(char after)
    {
        Number value{};
        if (!ok_)
            return value;
        const char* begin = text_.data() + at_;
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (error != std::errc() || end == text_.data() + text_.size() || *end != after) {
            ok_ = false;
            return value;
        }
        at_ += static_cast<std::size_t>(end - begin) + 1;
        return value;
    }

    std::string_view Bytes(std::size_t length)
    {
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
    const std::int64_t settled = now - 2 * StampSecond();
    return stamp.modified < settled && stamp.changed < settled;
}

const IndexCache::Entry* IndexCache::Find(const std::string& name) const
{
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

IndexCache IndexCache::Load(const std::filesystem::path& file, std::string_view format)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    std::string text;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return {};
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return {};
    }
    // The last line holds the number of entries and a hash of everything before it.
    const auto lastLine = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    if (text.empty() || text.back() != '\n' || lastLine == std::string::npos)
        return {};
    const std::string_view body = std::string_view(text).substr(0, lastLine + 1);
    Cursor end(std::string_view(text).substr(lastLine + 1));
    end.Expect("end ");
    const auto count = end.Read<std::size_t>(' ');
    const auto hash = end.Read<std::uint64_t>('\n');
    if (!end.ok() || hash != Fnv1a(body))
        return {};

    IndexCache cache;
    Cursor cursor(body);
    cursor.Expect(kMagic);
    cursor.Expect(format);
    cursor.Expect("\n");
    for (std::size_t i = 0; i < count && cursor.ok(); ++i) {
        const auto nameLength = cursor.Read<std::size_t>(' ');
        Entry entry;
        entry.stamp.size = cursor.Read<std::uint64_t>(' ');
        entry.stamp.modified = cursor.Read<std::int64_t>(' ');
        entry.stamp.changed = cursor.Read<std::int64_t>(' ');
        entry.stamp.id = cursor.Read<std::uint64_t>(' ');
        const auto partLength = cursor.Read<std::size_t>('\n');
        std::string name(cursor.Bytes(nameLength));
        entry.part = std::string(cursor.Bytes(partLength));
        cursor.Expect("\n");
        cache.entries_.emplace(std::move(name), std::move(entry));
    }
    if (!cursor.ok() || cursor.at() != body.size())
        return {};
    return cache;
}

void IndexCache::Save(const std::filesystem::path& file, std::string_view format) const
{
    std::string text(kMagic);
    text.append(format);
    text += '\n';
    for (const auto& [name, entry] : entries_) {
        text += std::to_string(name.size()) + ' ' + std::to_string(entry.stamp.size) + ' ' +
                std::to_string(entry.stamp.modified) + ' ' + std::to_string(entry.stamp.changed) + ' ' +
                std::to_string(entry.stamp.id) + ' ' + std::to_string(entry.part.size()) + '\n';
        text += name;
        text += entry.part;
        text += '\n';
    }
    text += "end " + std::to_string(entries_.size()) + ' ' + std::to_string(Fnv1a(text)) + '\n';

    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush())
            return;
    }
    std::error_code ignored;
    std::filesystem::rename(temporary, file, ignored);
    if (ignored)
        std::filesystem::remove(temporary, ignored);
}
