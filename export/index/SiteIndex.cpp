#include "export/index/SiteIndex.h"

#include "export/ProblemRecord.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <system_error>

#include "export/OutputPaths.h"
#include "export/PageTemplate.h"
#include "export/SafeReplace.h"
#include "export/SystemText.h"
#include "export/index/FileStamp.h"
#include "export/index/IndexCache.h"
#include "export/index/IndexEntry.h"
#include "export/index/SearchData.h"

namespace fs = std::filesystem;

namespace {

// Names the way records are read and shown: a cache of another format is not used.
constexpr std::string_view kReaderVersion = "2";

// How many records the page holds before its script (see WriteIndexPage).
constexpr std::size_t kHeadRecords = 100;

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

bool IsRecordName(std::string_view name)
{
    return EndsWithSgf(name) && name[0] != '.';
}

struct RecordFile {
    std::string utf8Name; // the name without ".sgf", as UTF-8 (the cache's key too)
    std::string fileName; // with it, as the system gives it
    std::optional<FileStamp> stamp;
};

std::vector<RecordFile> ListRecords()
{
    std::vector<StampedFile> files = StampedFilesIn(fs::path(RecordFolderPath()), IsRecordName);
    std::vector<RecordFile> records;
    records.reserve(files.size());
    for (StampedFile& file : files) {
        std::string stem = file.name.substr(0, file.name.size() - 4);
        records.push_back({std::move(stem), std::move(file.name), file.stamp});
    }
    std::sort(records.begin(), records.end(),
              [](const RecordFile& a, const RecordFile& b) { return a.utf8Name < b.utf8Name; });
    return records;
}

fs::path PathOf(const RecordFile& record)
{
#ifdef _WIN32
    const std::u8string name(record.fileName.begin(), record.fileName.end());
    return fs::path(RecordFolderPath()) / fs::path(name);
#else
    return fs::path(RecordFolderPath()) / fs::path(record.fileName);
#endif
}

bool IsPageName(std::string_view name)
{
    return name.size() > 4 && name.substr(name.size() - 4) == ".htm";
}

// The names (without ".htm") of the board pages there are, in order: a site has one for
// nearly every record, so tens of thousands, looked up once for each row.
class BoardPageNames {
public:
    static BoardPageNames InFolder()
    {
        BoardPageNames pages;
        pages.names_ = FileNamesIn(fs::path(BoardFolderPath()), IsPageName);
        for (std::string& name : pages.names_)
            name.resize(name.size() - 4);
        std::sort(pages.names_.begin(), pages.names_.end());
        return pages;
    }
    bool Has(std::string_view name) const { return std::binary_search(names_.begin(), names_.end(), name); }
    void Add(const std::string& name)
    {
        const auto at = std::lower_bound(names_.begin(), names_.end(), name);
        if (at == names_.end() || *at != name)
            names_.insert(at, name);
    }

private:
    std::vector<std::string> names_;
};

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

bool IsIndexPageName(std::string_view name)
{
    if (name.size() != 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        if ((name[i] | 0x20) != "index"[i])
            return false;
    return true;
}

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

void WriteIndexPage(ByteSink& out, std::string_view pageTemplate, ViewerLanguage language, std::size_t entries,
                    const std::function<void(ByteSink&, std::size_t)>& writeEntry, bool firstPosition)
{
    FillPageTemplate(out, pageTemplate, [&](ByteSink& part, std::string_view name) {
        if (name == "LANG") {
            part.Write(language == ViewerLanguage::Japanese ? "ja" : "en");
        } else if (name == "INDEX_HEAD" || name == "INDEX") {
            // The first rows come before the page's script, the rest after it: the script
            // shows the first ones while the browser is still reading the others.
            const bool head = name == "INDEX_HEAD";
            const std::size_t from = head ? 0 : std::min(entries, kHeadRecords);
            const std::size_t to = head ? std::min(entries, kHeadRecords) : entries;
            if (head)
                part.Write(firstPosition ? "{\"first\":1,\"records\":[" : "{\"first\":0,\"records\":[");
            else
                part.Write("{\"records\":[");
            for (std::size_t i = from; i < to; ++i) {
                part.Write(i == from ? "\n" : ",\n");
                writeEntry(part, i);
            }
            part.Write(from == to ? "]}" : "\n]}");
        } else {
            return false;
        }
        return true;
    });
}

namespace {

// What a rebuild needs of the site before it writes.
struct SiteListing {
    bool board = false; // whether the site has HTML/Board
    bool first = false; // the first position rather than the last
    std::string format;
    std::optional<IndexCache> old;
    BoardPageNames pages;
    std::vector<RecordFile> records;
};

SiteListing LookAtSite()
{
    SiteListing site;
    std::error_code error;
    if (!fs::is_directory(fs::path(BoardFolderPath()), error))
        return site;
    site.board = true;
    site.first = fs::exists(fs::path(FirstPositionMarkerPath()), error);
    site.format = std::string(kReaderVersion) + (site.first ? " first" : " last");
    // Listing and stamping the records is most of the work (by two threads of its own
    // for a big site); the cache and the board pages are looked at meanwhile.
    const auto lookAtTheRest = [&site] {
        site.old.emplace(IndexCache::Load(fs::path(IndexCachePath()), site.format));
        site.pages = BoardPageNames::InFolder();
    };
    std::future<void> rest;
    try {
        rest = std::async(std::launch::async, lookAtTheRest);
    } catch (const std::system_error&) {
        // no thread to be had: done here after the records
    }
    site.records = ListRecords();
    if (rest.valid())
        rest.get();
    else
        lookAtTheRest();
    return site;
}

// The record of this base name (the system's text), which this run has just written, as
// it is now rather than as the listing may have seen it while it was being written.
void LookAgainAt(SiteListing& site, std::string_view baseName, bool wroteBoardPage)
{
#ifdef _WIN32
    const std::string key = Utf8FromSystemText(baseName);
#else
    const std::string key(baseName);
#endif
    RecordFile record{key, key + ".sgf", std::nullopt};
    record.stamp = StampOf(PathOf(record));
    const auto at = std::lower_bound(site.records.begin(), site.records.end(), key,
                                     [](const RecordFile& r, const std::string& name) { return r.utf8Name < name; });
    const bool listed = at != site.records.end() && at->utf8Name == key;
    if (listed)
        *at = std::move(record);
    else
        site.records.insert(at, std::move(record));
    if (wroteBoardPage)
        site.pages.Add(key);
}

SiteIndexResult WriteListedSite(ViewerLanguage language, const SiteListing& site)
{
    SiteIndexResult result;
    if (!site.board)
        return result;
    const bool first = site.first;
    const std::string& format = site.format;
    const fs::path cachePath(IndexCachePath());
    const IndexCache& old = *site.old;
    std::vector<IndexCache::Entry> fresh;
    const std::int64_t now = StampClockNow();
    const BoardPageNames& pages = site.pages;
    const std::vector<RecordFile>& records = site.records;

    // Each row as its record, whether it links to a board page, and the record's part: a
    // view into the old cache's bytes, or into those read now. The head of each entry
    // (name, address, link) is made as the page is written, not held for every row.
    struct Row {
        const RecordFile* record;
        bool hasPage;
        std::string_view part;
        std::string_view search; // the record's part of the position search's data
    };
    std::vector<Row> rows;
    rows.reserve(records.size());
    std::deque<std::string> partsReadNow;
    // The cache keeps each record's two parts as one (see CachedParts).
    constexpr std::string_view kUnreadable = "\"!unreadable\"\n[]";
    std::string bytes;
    std::size_t kept = 0; // entries of the old cache that the new one keeps as they were
    fresh.reserve(old.Size() + 1);
    for (const RecordFile& record : records) {
        const std::optional<FileStamp>& stamp = record.stamp;
        const IndexCache::Entry* cached = stamp ? old.Find(record.utf8Name) : nullptr;
        std::string_view part;
        if (cached && cached->stamp == *stamp) {
            part = cached->part;
        } else if (stamp && ReadWhole(PathOf(record), bytes)) {
            ++result.read;
            RecordParts parts = RecordPartsFromBytes(bytes, first ? ShownPosition::First : ShownPosition::Last,
                                                     LooksLikeProblem(bytes));
            part = partsReadNow.emplace_back(JoinedParts(parts));
        } else {
            ++result.read;
            result.unreadable.push_back(record.utf8Name + ".sgf");
            part = kUnreadable;
        }
        bytes.clear();
        if (bytes.capacity() > (std::size_t{16} << 20))
            bytes.shrink_to_fit(); // after a big record, not held on through the rest
        if (stamp && part != kUnreadable && IndexCache::Settled(*stamp, now)) {
            kept += cached && cached->stamp == *stamp ? 1 : 0;
            fresh.push_back({record.utf8Name, *stamp, part});
        }
        // A record named "index" would have its board page where the index itself is.
        const bool hasPage = pages.Has(record.utf8Name) && !IsIndexPageName(record.utf8Name);
        const auto [indexPart, searchPart] = CachedParts(part);
        rows.push_back({&record, hasPage, indexPart, searchPart});
    }
    result.records = records.size();

    // Made from the records whole at every run: it need not wait for the disk, which for an
    // index of megabytes would cost many times the record's own files.
    ReplaceFileWithoutWaiting(SearchDataPath(), [&](ByteSink& out) {
        WriteSearchData(out, rows.size(), [&](std::size_t i) { return rows[i].search; });
    });
    ReplaceFileWithoutWaiting(IndexFilePath(), [&](ByteSink& out) {
        WriteIndexPage(
            out, IndexPageTemplate(), language, rows.size(),
            [&](ByteSink& sink, std::size_t i) {
                const Row& row = rows[i];
                sink.Write(IndexEntryHead(row.record->utf8Name, row.record->utf8Name, row.hasPage));
                sink.Write(row.part);
                sink.Write("]");
            },
            first);
    });
    result.written = true;
    // Saved only when it changed: adding a record (too fresh to keep yet) leaves it as it was.
    if (kept != old.Size() || kept != fresh.size())
        IndexCache::Save(cachePath, format, std::move(fresh));
    return result;
}

} // namespace

SiteIndexResult WriteSiteIndex(ViewerLanguage language)
{
    return WriteListedSite(language, LookAtSite());
}

struct SiteIndexAhead::Look {
    std::future<SiteListing> listing;
};

SiteIndexAhead::SiteIndexAhead() : look_(std::make_unique<Look>())
{
    try {
        look_->listing = std::async(std::launch::async, LookAtSite);
    } catch (const std::system_error&) {
        // no thread to be had: the site is looked at when the index is written
    }
}

SiteIndexAhead::~SiteIndexAhead() = default;

SiteIndexResult SiteIndexAhead::Write(ViewerLanguage language, std::string_view writtenBaseName, bool wroteBoardPage)
{
    SiteListing site = look_->listing.valid() ? look_->listing.get() : LookAtSite();
    if (site.board)
        LookAgainAt(site, writtenBaseName, wroteBoardPage);
    return WriteListedSite(language, site);
}
