/*
 * Runs the site index end to end in scratch folders. Record files are written under SGF,
 * WriteSiteIndex or MakeFiles builds HTML/Board/index.htm, and the tests read the JSON rows inside
 * that page. The cases cover which files count as records, unreadable and gameless files, ordering
 * over thousands of records, and the cache that lets a later run reuse a record's part while its
 * file stamp still matches. Other cases check the cache format and how damage to it is caught, the
 * first-position setting, a page that cannot be written, and a record named index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "export/FileErrors.h"
#include "export/MakeFiles.h"
#include "export/index/FileStamp.h"
#include "export/index/IndexCache.h"
#include "export/index/SiteIndex.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The JSON of the rows, as the page holds them: both blocks, and the script between.
std::string IndexRows()
{
    const std::string page = ReadBytes("HTML/Board/index.htm");
    const auto start = page.find("id=\"kelvane-index-head\">");
    const auto end = page.find("</script>", page.find("id=\"kelvane-index\">"));
    // The slice runs from the head block's opening marker to the first closing script tag after
    // the rows block's marker, so it holds both blocks and the script between them.
    return page.substr(start, end - start);
}

// Sets a file's times back, as if it had been written a while ago (a cache keeps only
// records that have been still for a moment).
void Age(const char* file)
{
    // Moves only the last write time back, by one hour; the file's contents stay as they were.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
}

void WriteSite()
{
    // Creates the page folders, HTML/Board and SGF, and writes no page or record; each test adds
    // its own records.
    ScratchFolder::MakePageFolders();
    fs::create_directories("HTML/Board");
    fs::create_directories("SGF");
}

} // namespace

TEST(SiteIndex, NoBoardFolderNoIndex)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    // Without HTML/Board the index is neither written nor given a folder, even though MakeFiles
    // itself runs.
    MakeFiles({"(;B[aa])", "game", "f8e0e0", ViewerLanguage::English});
    EXPECT_FALSE(WriteSiteIndex(ViewerLanguage::English).written);
    EXPECT_FALSE(fs::exists("HTML/Board"));
}

TEST(SiteIndex, MakeFilesWritesTheIndexWithEveryRecordOfTheSite)
{
    ScratchFolder scratch;
    WriteSite();
    WriteBytes("SGF/by hand.sgf", "(;PB[Hand];B[aa])");
    WriteBytes("SGF/notes.txt", "(;PB[Not a record file])");
    fs::create_directories("SGF/folder.sgf");
    // MakeFiles writes the made record and then the index, which also lists the record added by
    // hand. The row's third field is 1 for the made record and 0 for the one written by hand.
    MakeFiles({"(;PB[Made];B[bb])", "made", "f8e0e0", ViewerLanguage::Japanese});
    const std::string page = ReadBytes("HTML/Board/index.htm");
    EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
    const std::string rows = IndexRows();
    EXPECT_NE(rows.find("[\"by hand\",\"by%20hand\",0,\"\",0,[[\"Hand\""), std::string::npos) << rows;
    EXPECT_NE(rows.find("[\"made\",\"made\",1,\"\",0,[[\"Made\""), std::string::npos) << rows;
    // A .txt file is no record and a folder named .sgf is skipped, so neither gets a row.
    EXPECT_EQ(rows.find("Not a record file"), std::string::npos);
    EXPECT_EQ(rows.find("folder"), std::string::npos);
    EXPECT_LT(rows.find("by hand"), rows.find("made")); // by name
}

TEST(SiteIndex, ARecordThatCannotBeReadGetsARowAndStopsNothing)
{
    ScratchFolder scratch;
    WriteSite();
    WriteBytes("SGF/junk.sgf", "\x01\x02 not a record");
#ifndef _WIN32 // a link to nowhere (Windows gives links to administrators alone)
    fs::create_symlink("nowhere.sgf", "SGF/gone.sgf");
#endif
    const SiteIndexResult result = WriteSiteIndex(ViewerLanguage::English);
    EXPECT_TRUE(result.written);
    const std::string rows = IndexRows();
#ifndef _WIN32
    // The broken link still counts as a record and is listed as unreadable. Its row carries the
    // marker in place of a record part.
    EXPECT_EQ(result.records, 2u);
    EXPECT_EQ(result.unreadable, std::vector<std::string>{"gone.sgf"});
    EXPECT_NE(rows.find("[\"gone\",\"gone\",0,\"!unreadable\"]"), std::string::npos) << rows;
#endif
    // Bytes that hold no game get a row with the no-game marker, and the run goes on.
    EXPECT_NE(rows.find("[\"junk\",\"junk\",0,\"!nogame\"]"), std::string::npos) << rows;
}

namespace {

// "r10000", "r10001", ... (appended: GCC 12 sees a false overlap in "r" + std::to_string).
std::string RecordName(int i)
{
    std::string name("r");
    name.append(std::to_string(10000 + i));
    return name;
}

} // namespace

// A site big enough to be looked at by more than one thread: every record once, each
// with its own words, folders among them left out wherever they fall.
TEST(SiteIndex, ThousandsOfRecordsEachGetTheirOwnRow)
{
    ScratchFolder scratch;
    WriteSite();
    constexpr int kRecords = 3000;
    for (int i = 0; i < kRecords; ++i) {
        const std::string name = RecordName(i);
        // Every 500th index from 7 (7, 507, ..., 2507) becomes a folder, six in all, so 3000 - 6 =
        // 2994 records are expected.
        if (i % 500 == 7)
            fs::create_directories("SGF/" + name + ".sgf");
        else
            WriteBytes(("SGF/" + name + ".sgf").c_str(), "(;PB[P" + name + "];B[aa])");
    }
    const SiteIndexResult result = WriteSiteIndex(ViewerLanguage::English);
    EXPECT_EQ(result.records, static_cast<std::size_t>(kRecords - kRecords / 500));
    EXPECT_TRUE(result.unreadable.empty());
    const std::string rows = IndexRows();
    std::size_t at = 0;
    // Names are 10000 + i and all have five digits, so name order is index order and each row must
    // come after the one before it.
    for (int i = 0; i < kRecords; ++i) {
        const std::string name = RecordName(i);
        // The searched text ties the file name to its own PB value, so a row attached to the wrong
        // record would not be found.
        const std::size_t row = rows.find("[\"" + name + "\",\"" + name + "\",0,\"\",0,[[\"P" + name + "\"");
        if (i % 500 == 7) {
            EXPECT_EQ(row, std::string::npos) << name;
            continue;
        }
        ASSERT_NE(row, std::string::npos) << name;
        EXPECT_GT(row, at) << name << " out of order";
        at = row;
    }
}

TEST(SiteIndex, ARemovedRecordLeavesTheIndexAndTheCacheReadsOnlyWhatChanged)
{
    ScratchFolder scratch;
    WriteSite();
    WriteBytes("SGF/a.sgf", "(;PB[Alpha];B[aa])");
    WriteBytes("SGF/b.sgf", "(;PB[Beta];B[aa])");
    Age("SGF/a.sgf");
    Age("SGF/b.sgf");
    // Kept only once the records have been still for a moment: their change times are now.
    EXPECT_EQ(WriteSiteIndex(ViewerLanguage::English).read, 2u);
    const std::string before = IndexRows();
    EXPECT_NE(before.find("Beta"), std::string::npos);

    struct Step {
        const char* name;
        void (*change)();
        std::size_t read;
        const char* shows;
        const char* lacks;
    };
    // Each step's read count is an upper bound. While change times are recent, both records may be
    // read again; after the removal, at most the one left. A same-size rewrite must still show the
    // new name, so size alone does not keep an old row.
    const std::vector<Step> steps = {
        {"nothing changed (the change times are still recent)", [] {}, 2, "Alpha", ""},
        {"a record rewritten with the same size", [] { WriteBytes("SGF/b.sgf", "(;PB[Bet2];B[aa])"); }, 2, "Bet2",
         "Beta"},
        {"a record removed", [] { fs::remove("SGF/a.sgf"); }, 1, "Bet2", "Alpha"},
    };
    for (const Step& step : steps) {
        step.change();
        const SiteIndexResult result = WriteSiteIndex(ViewerLanguage::English);
        EXPECT_LE(result.read, step.read) << step.name;
        const std::string rows = IndexRows();
        EXPECT_NE(rows.find(step.shows), std::string::npos) << step.name;
        // An empty lacks string means the step has nothing that must be gone.
        if (*step.lacks) {
            EXPECT_EQ(rows.find(step.lacks), std::string::npos) << step.name;
        }
    }
}

// Make Files looks at the site while it writes the record's files: the index shows the
// record as written, whether the look saw it before, during or after.
TEST(SiteIndex, MakeFilesShowsTheRecordItWroteNotTheOneBefore)
{
    struct Case {
        const char* name;
        const char* before; // the record there was (none: "")
        const char* made;
        const char* shows;
        const char* lacks;
    };
    const std::vector<Case> cases = {
        {"a new record", "", "(;PB[Newcomer];B[aa])", "Newcomer", "!unreadable"},
        {"a record written again, the same size", "(;PB[Before];B[aa])", "(;PB[Latter];B[aa])", "Latter", "Before"},
        {"a record written again, shorter", "(;PB[Before];B[aa])", "(;PB[L];B[aa])", "[[\"L\"", "Before"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh site. other.sgf stands for the rest of the site and must keep its
        // row through every MakeFiles.
        ScratchFolder scratch;
        WriteSite();
        WriteBytes("SGF/other.sgf", "(;PB[Other];B[aa])");
        Age("SGF/other.sgf");
        if (*c.before) {
            WriteBytes("SGF/game.sgf", c.before);
            Age("SGF/game.sgf");
        }
        // The cache holds what there was.
        WriteSiteIndex(ViewerLanguage::English);
        // MakeFiles runs three times with the same record. Each time the row must be the made
        // record's, linked, and must show its words, while the other record's row remains.
        for (int i = 0; i < 3; ++i) {
            MakeFiles({c.made, "game", "f8e0e0", ViewerLanguage::English});
            const std::string rows = IndexRows();
            EXPECT_NE(rows.find("[\"game\",\"game\",1,"), std::string::npos) << c.name << rows;
            EXPECT_NE(rows.find(c.shows), std::string::npos) << c.name << rows;
            EXPECT_EQ(rows.find(c.lacks), std::string::npos) << c.name << rows;
            EXPECT_NE(rows.find("Other"), std::string::npos) << c.name << rows;
        }
    }
}

// The cache below claims the record's own stamp for a row the record does not hold:
// used, it shows "Wrong"; any damage must make the index read the record instead.
TEST(SiteIndex, ADamagedOrForeignCacheCostsAFullRebuildNotAWrongRow)
{
    struct Case {
        const char* name;
        void (*damage)(const std::string& cache);
        bool used;
    };
    // It is static, so the captureless lambdas in the cases can call it and still convert to the
    // plain function pointer the Case field needs.
    static const auto writeCache = [](const std::string& bytes) { WriteBytes(IndexCachePath().c_str(), bytes); };
    // Every case starts from a cache whose one entry matches a.sgf's stamp but holds the row
    // Wrong. The two header cases replace only the first line, keeping the entries as they were.
    const std::vector<Case> cases = {
        {"intact: used", [](const std::string&) {}, true},
        {"cut short", [](const std::string& cache) { writeCache(cache.substr(0, cache.size() - 30)); }, false},
        {"a byte changed",
         [](const std::string& cache) {
             std::string changed = cache;
             // Changes the letter after the W, so the saved bytes differ in one place while the
             // length stays the same.
             changed[changed.find("Wrong") + 1] = 'u';
             writeCache(changed);
         },
         false},
        {"two words swapped",
         [](const std::string& cache) {
             std::string changed = cache;
             const std::size_t at = changed.find("Wrong");
             // Swaps the eight bytes before Wrong with the eight that start at it. The length and
             // the bytes themselves stay the same; only their order changes.
             std::swap_ranges(changed.begin() + static_cast<long>(at) - 8, changed.begin() + static_cast<long>(at),
                              changed.begin() + static_cast<long>(at));
             writeCache(changed);
         },
         false},
        {"a line added", [](const std::string& cache) { writeCache(cache + "more\n"); }, false},
        {"written by an earlier version",
         [](const std::string& cache) { writeCache("kelvane-index-cache\n" + cache.substr(cache.find('\n') + 1)); },
         false},
        {"of the format before",
         [](const std::string& cache) { writeCache("kelvane-index-cache 2\n" + cache.substr(cache.find('\n') + 1)); },
         false},
        {"emptied", [](const std::string&) { writeCache(""); }, false},
        {"removed", [](const std::string&) { fs::remove(IndexCachePath()); }, false},
        {"a folder in its place",
         [](const std::string&) {
             fs::remove(IndexCachePath());
             // A folder where the cache file should be cannot be loaded as a cache, so the index
             // must read the record.
             fs::create_directories(IndexCachePath());
         },
         false},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        WriteSite();
        WriteBytes("SGF/a.sgf", "(;PB[Alpha];B[aa])");
        // The entry's stamp is taken from the file just written, so an intact cache matches and
        // its row is used without reading the record.
        IndexCache::Save(IndexCachePath(), "2 last",
                         {{"a", *StampOf("SGF/a.sgf"),
                           "\"\",0,[[\"Wrong\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,19,19,\"B\"]]"}});
        c.damage(ReadBytes(IndexCachePath().c_str()));
        const SiteIndexResult result = WriteSiteIndex(ViewerLanguage::English);
        // A used cache means no record is read and Wrong is shown; any damage means one read and
        // Alpha shown instead.
        EXPECT_EQ(result.read, c.used ? 0u : 1u) << c.name;
        EXPECT_EQ(IndexRows().find(c.used ? "Alpha" : "Wrong"), std::string::npos) << c.name;
        EXPECT_NE(IndexRows().find(c.used ? "Wrong" : "Alpha"), std::string::npos) << c.name;
    }
}

TEST(SiteIndex, TheCacheRoundTripsAndRefusesAnotherFormat)
{
    ScratchFolder scratch;
    const FileStamp stamp{12, 34, 56, 78};
    // The second stamp holds negative values, which must survive the round trip.
    const FileStamp before1970{1, -5, -7, 9};
    // Given out of order: saved in name order, looked up by name.
    IndexCache::Save("cache", "1 last",
                     {{"zeta", stamp, "z"},
                      {"name with \n newline", before1970, "part\nwith\nlines"},
                      {"", stamp, ""},
                      {"alpha", stamp, "a"}});
    const IndexCache loaded = IndexCache::Load("cache", "1 last");
    EXPECT_EQ(loaded.Size(), 4u);
    // Names and parts containing newlines, and an empty name, come back unchanged.
    ASSERT_NE(loaded.Find("name with \n newline"), nullptr);
    EXPECT_EQ(loaded.Find("name with \n newline")->part, "part\nwith\nlines");
    EXPECT_EQ(loaded.Find("name with \n newline")->stamp, before1970);
    for (const char* name : {"", "alpha", "zeta"}) {
        ASSERT_NE(loaded.Find(name), nullptr) << name;
        EXPECT_EQ(loaded.Find(name)->stamp, stamp) << name;
    }
    EXPECT_EQ(loaded.Find("zeta")->part, "z");
    EXPECT_EQ(loaded.Find("beta"), nullptr);
    // The second argument must match the one given at save: loading with 1 first or 2 last finds
    // nothing.
    EXPECT_EQ(IndexCache::Load("cache", "1 first").Find(""), nullptr);
    EXPECT_EQ(IndexCache::Load("cache", "2 last").Find(""), nullptr);
}

TEST(SiteIndex, AFreshlyChangedRecordIsNotKept)
{
    const std::int64_t now = StampClockNow();
    // Settled compares the stamp with now. A stamp whose second field is now, or whose third field
    // is one second old, is refused; one with both at least three seconds old is kept.
    EXPECT_FALSE(IndexCache::Settled({1, now, now - 10 * StampSecond(), 1}, now));
    EXPECT_FALSE(IndexCache::Settled({1, now - 10 * StampSecond(), now - StampSecond(), 1}, now));
    EXPECT_TRUE(IndexCache::Settled({1, now - 10 * StampSecond(), now - 3 * StampSecond(), 1}, now));
}

TEST(SiteIndex, TheFirstPositionWhenTheSiteAsks)
{
    ScratchFolder scratch;
    WriteSite();
    WriteBytes("SGF/p.sgf", "(;SZ[2]AB[aa];W[bb])");
    WriteSiteIndex(ViewerLanguage::English);
    // By default the index shows the last position, so first is 0 and the code holds both stones.
    EXPECT_NE(IndexRows().find("{\"first\":0,"), std::string::npos);
    EXPECT_NE(IndexRows().find(",1,2,2,\"AA3\"]"), std::string::npos) << IndexRows(); // 1 + 2 * 27 = 55
    // Creating the marker file, even empty, switches the site to the first position. first becomes
    // 1 and only the black setup stone is coded: 1, written AAB.
    WriteBytes(FirstPositionMarkerPath().c_str(), "");
    WriteSiteIndex(ViewerLanguage::English);
    EXPECT_NE(IndexRows().find("{\"first\":1,"), std::string::npos);
    EXPECT_NE(IndexRows().find(",1,2,2,\"AAB\"]"), std::string::npos) << IndexRows();
}

TEST(SiteIndex, AnIndexThatCannotBeWrittenIsAnErrorNamingIt)
{
    ScratchFolder scratch;
    WriteSite();
    // A folder in the page's place makes the write fail, and the error is thrown rather than
    // passed over.
    fs::create_directories("HTML/Board/index.htm");
    EXPECT_THROW(WriteSiteIndex(ViewerLanguage::English), FileCreateError);
}

// The index's place is never given to a record's board page: a record named "index" (in
// any case, as Windows folds it) keeps its record and viewer page, gets no board page,
// and its row links to the record.
TEST(SiteIndex, ARecordNamedIndexLeavesTheIndexInItsPlace)
{
    struct Case {
        const char* name;
        MakeFilesResult result;
        int link;
    };
    const std::vector<Case> cases = {
        {"index", MakeFilesResult::WrittenWithoutBoardPage, 0},
        {"INDEX", MakeFilesResult::WrittenWithoutBoardPage, 0},
        {"Index", MakeFilesResult::WrittenWithoutBoardPage, 0},
        {"indexes", MakeFilesResult::Written, 1},
        {"inde", MakeFilesResult::Written, 1},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        WriteSite();
        // Names are compared without regard to case, so INDEX and Index get no board page either.
        // indexes and inde are different names and do get one.
        EXPECT_EQ(MakeFiles({"(;PB[Named];B[aa])", c.name, "f8e0e0", ViewerLanguage::English}), c.result) << c.name;
        EXPECT_TRUE(fs::exists(std::string("SGF/") + c.name + ".sgf")) << c.name;
        EXPECT_TRUE(fs::exists(std::string("HTML/TavlioEng/") + c.name + ".htm")) << c.name;
        EXPECT_NE(ReadBytes("HTML/Board/index.htm").find("id=\"kelvane-index-head\""), std::string::npos) << c.name;
        // The link field is 0 for the three index spellings and 1 for the other two names.
        const std::string row = std::string("[\"") + c.name + "\",\"" + c.name + "\"," + std::to_string(c.link) + ",";
        EXPECT_NE(IndexRows().find(row), std::string::npos) << c.name << IndexRows();
    }
}
