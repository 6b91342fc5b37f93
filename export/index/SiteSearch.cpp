/*
 * Searches every record in the record folder for a position pattern. It lists the .sgf files,
 * sorts them into the index's order, reads each one whole and examines its bytes for encoding and
 * pairing. It then reads the record's games and asks one matcher for a hit in each game. A record
 * that cannot be read is named in the result and skipped rather than ending the search, and one
 * byte buffer is reused from record to record.
 */
#include "export/index/SiteSearch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "export/OutputPaths.h"
#include "export/index/FileStamp.h"
#include "export/index/GameReader.h"
#include "export/index/RecordBytes.h"

namespace fs = std::filesystem;

namespace {

bool IsRecordName(std::string_view name)
{
    // Hidden names starting with "." are left out, and so is a bare ".sgf", whose name would be
    // empty without it; the suffix is compared without regard to case.
    if (name.size() <= 4 || name[0] == '.')
        return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".sgf";
}

fs::path PathOf(const std::string& fileName)
{
#ifdef _WIN32
    // On Windows the UTF-8 bytes of the name are taken as a u8string, so the path is not built
    // from the system's code page.
    return fs::path(RecordFolderPath()) / fs::path(std::u8string(fileName.begin(), fileName.end()));
#else
    return fs::path(RecordFolderPath()) / fs::path(fileName);
#endif
}

bool ReadWhole(const fs::path& path, std::string& bytes)
{
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        // The assign replaces the previous record's bytes while keeping the buffer's memory.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

SiteSearchResult FindInSite(const PositionPattern& pattern)
{
    std::vector<std::string> names = FileNamesIn(fs::path(RecordFolderPath()), IsRecordName);
    // The index's order: by the name without ".sgf".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // This compares names without their last four bytes: "a.sgf" then comes before "a-b.sgf",
        // because "a" < "a-b". Compared whole they would sort the other way, since "-" is below
        // ".".
        return std::string_view(a).substr(0, a.size() - 4) < std::string_view(b).substr(0, b.size() - 4);
    });
    const PatternMatcher matcher(pattern);
    SiteSearchResult result;
    std::string bytes;
    for (const std::string& name : names) {
        if (!ReadWhole(PathOf(name), bytes)) {
            result.unreadable.push_back(name);
            continue;
        }
        const RecordBytes record = ExamineRecordBytes(bytes);
        // The games are read with the record's byte pairing, so a second byte of "\" or "]" inside
        // a double-byte character does not escape or end a value.
        const RecordSummary summary = ReadGames(record.text, record.pairing, ShownPosition::Last);
        for (std::size_t g = 0; g < summary.games.size(); ++g) {
            const GameSummary& game = summary.games[g];
            // Games are numbered from 1 in the hits, in the order the record holds them.
            if (const auto hit = matcher.Find(game.width, game.height, game.moveCode))
                result.hits.push_back({name, static_cast<int>(g) + 1, *hit});
        }
    }
    return result;
}
