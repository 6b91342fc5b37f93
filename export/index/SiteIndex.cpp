#include "export/index/SiteIndex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_set>

#include "export/OutputPaths.h"
#include "export/SafeReplace.h"
#include "export/index/FileStamp.h"
#include "export/index/IndexCache.h"
#include "export/index/IndexEntry.h"

namespace fs = std::filesystem;

namespace {

// Names the way records are read and shown: a cache of another format is not used.
constexpr std::string_view kReaderVersion = "1";

// How many records the page holds before its script (see WriteIndexPage).
constexpr std::size_t kHeadRecords = 100;

std::string Utf8Of(const fs::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The bytes an address names the file by: UTF-8 on Windows (whose names are Unicode),
// the name's own bytes elsewhere.
std::string AddressBytesOf(const fs::path& path)
{
#ifdef _WIN32
    return Utf8Of(path);
#else
    return path.native();
#endif
}

bool EndsWithSgf(std::string_view name)
{
    if (name.size() <= 4)
        return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return tail == ".sgf";
}

bool IsIndexName(std::string_view name)
{
    if (name.size() != 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        if ((name[i] | 0x20) != "index"[i])
            return false;
    return true;
}

struct RecordFile {
    fs::path path;
    std::string utf8Name;     // the name without ".sgf", as UTF-8 (the cache's key too)
    fs::path stem;            // the same as a path
};

std::vector<RecordFile> ListRecords()
{
    std::vector<RecordFile> records;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(RecordFolderPath()), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& path = it->path();
        const std::string name = Utf8Of(path.filename());
        if (!EndsWithSgf(name) || name[0] == '.')
            continue;
        std::error_code kind;
        if (!fs::is_regular_file(path, kind) && fs::exists(path, kind))
            continue; // a folder named *.sgf; a dangling link is listed as unreadable
        fs::path stem = path.filename();
        stem.replace_extension();
        records.push_back({path, name.substr(0, name.size() - 4), stem});
    }
    std::sort(records.begin(), records.end(),
              [](const RecordFile& a, const RecordFile& b) { return a.utf8Name < b.utf8Name; });
    return records;
}

// The names (without ".htm") of the board pages there are.
std::unordered_set<std::string> BoardPages()
{
    std::unordered_set<std::string> pages;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(BoardFolderPath()), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = Utf8Of(it->path().filename());
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".htm") == 0)
            pages.insert(name.substr(0, name.size() - 4));
    }
    return pages;
}

bool ReadWhole(const fs::path& path, std::string& bytes)
{
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        std::error_code error;
        const auto size = fs::file_size(path, error);
        if (!error)
            bytes.reserve(static_cast<std::size_t>(size));
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::exception&) { // a read error, or no memory for the record
        bytes.clear();
        return false;
    }
}

} // namespace

std::string IndexFilePath()
{
    return BoardFolderPath() + kPathSeparator + "index.htm";
}

std::string IndexCachePath()
{
    return BoardFolderPath() + kPathSeparator + ".index-cache";
}

std::string FirstPositionMarkerPath()
{
    return BoardFolderPath() + kPathSeparator + "index-first-position";
}

void WriteIndexPage(ByteSink& out, std::string_view pageTemplate, ViewerLanguage language,
                    const std::vector<std::string>& entries, bool firstPosition)
{
    constexpr std::string_view kStart = "{{KELVANE_", kEnd = "}}";
    std::string_view rest = pageTemplate;
    for (;;) {
        const std::size_t start = rest.find(kStart);
        const std::size_t end = start == std::string_view::npos ? start : rest.find(kEnd, start);
        if (end == std::string_view::npos) {
            out.Write(rest);
            return;
        }
        out.Write(rest.substr(0, start));
        const std::string_view name = rest.substr(start + kStart.size(), end - start - kStart.size());
        if (name == "LANG") {
            out.Write(language == ViewerLanguage::Japanese ? "ja" : "en");
        } else if (name == "INDEX_HEAD" || name == "INDEX") {
            // The first rows come before the page's script, the rest after it: the script
            // shows the first ones while the browser is still reading the others.
            const bool head = name == "INDEX_HEAD";
            const std::size_t from = head ? 0 : std::min(entries.size(), kHeadRecords);
            const std::size_t to = head ? std::min(entries.size(), kHeadRecords) : entries.size();
            if (head)
                out.Write(firstPosition ? "{\"first\":1,\"records\":[" : "{\"first\":0,\"records\":[");
            else
                out.Write("{\"records\":[");
            for (std::size_t i = from; i < to; ++i) {
                out.Write(i == from ? "\n" : ",\n");
                out.Write(entries[i]);
            }
            out.Write(from == to ? "]}" : "\n]}");
        } else {
            out.Write(rest.substr(start, end + kEnd.size() - start));
        }
        rest.remove_prefix(end + kEnd.size());
    }
}

SiteIndexResult WriteSiteIndex(ViewerLanguage language)
{
    SiteIndexResult result;
    std::error_code error;
    if (!fs::is_directory(fs::path(BoardFolderPath()), error))
        return result;
    const bool first = fs::exists(fs::path(FirstPositionMarkerPath()), error);
    const std::string format = std::string(kReaderVersion) + (first ? " first" : " last");

    const fs::path cachePath(IndexCachePath());
    const IndexCache old = IndexCache::Load(cachePath, format);
    IndexCache fresh;
    const std::int64_t now = StampClockNow();
    const std::unordered_set<std::string> pages = BoardPages();
    const std::vector<RecordFile> records = ListRecords();

    std::vector<std::string> entries;
    entries.reserve(records.size());
    std::string bytes;
    std::size_t kept = 0; // entries of the old cache that the new one keeps as they were
    for (const RecordFile& record : records) {
        const std::optional<FileStamp> stamp = StampOf(record.path);
        std::string part;
        if (const IndexCache::Entry* cached = stamp ? old.Find(record.utf8Name) : nullptr;
            cached && cached->stamp == *stamp) {
            part = cached->part;
        } else if (stamp && ReadWhole(record.path, bytes)) {
            ++result.read;
            part = RecordPartFromBytes(bytes, first ? ShownPosition::First : ShownPosition::Last);
        } else {
            ++result.read;
            result.unreadable.push_back(record.utf8Name + ".sgf");
            part = "\"!unreadable\"";
        }
        bytes.clear();
        if (bytes.capacity() > (std::size_t{16} << 20))
            bytes.shrink_to_fit(); // after a big record, not held on through the rest
        if (stamp && part != "\"!unreadable\"" && IndexCache::Settled(*stamp, now)) {
            const IndexCache::Entry* cached = old.Find(record.utf8Name);
            kept += cached && cached->stamp == *stamp ? 1 : 0;
            fresh.Put(record.utf8Name, {*stamp, part});
        }
        // A record named "index" would have its board page where the index itself is.
        const bool hasPage = pages.count(record.utf8Name) > 0 && !IsIndexName(record.utf8Name);
        entries.push_back(IndexEntry(record.utf8Name, AddressBytesOf(record.stem), hasPage, part));
    }
    result.records = records.size();

    // Made from the records whole at every run: it need not wait for the disk, which for an
    // index of megabytes would cost many times the record's own files.
    ReplaceFileWithoutWaiting(IndexFilePath(), [&](ByteSink& out) {
        WriteIndexPage(out, IndexPageTemplate(), language, entries, first);
    });
    result.written = true;
    // Saved only when it changed: adding a record (too fresh to keep yet) leaves it as it was.
    if (kept != old.Size() || kept != fresh.Size())
        fresh.Save(cachePath, format);
    return result;
}
