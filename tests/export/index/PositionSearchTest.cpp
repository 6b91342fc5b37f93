// The position search's reading of a game (MoveCode.h), its patterns and its matcher, on
// records made for each rule, and its data written with the index under the cache's rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/index/FileStamp.h"
#include "export/index/GameReader.h"
#include "export/index/IndexCache.h"
#include "export/index/MoveCode.h"
#include "export/index/PositionPattern.h"
#include "export/index/SearchData.h"
#include "export/index/SiteIndex.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<GameSummary> Games(const std::string& record)
{
    // Reads the record as text with no byte pairing, showing the last position; these tests look
    // only at each game's size and move code.
    return ReadGames(record, BytePairing::None, ShownPosition::Last).games;
}

PositionPattern Pattern(const std::string& text)
{
    std::string error;
    const auto pattern = ParsePositionPattern(text, error);
    // A pattern that fails to parse is reported with its error and replaced by an empty pattern.
    // The test then goes on and fails on its result instead of stopping.
    EXPECT_TRUE(pattern) << text << ": " << error;
    return pattern.value_or(PositionPattern{});
}

// The first hit in any game of the record: "GAME:MOVE:NEXT:SIGN", or "" for none.
std::string Hit(const std::string& record, const std::string& pattern)
{
    const PatternMatcher matcher(Pattern(pattern));
    const std::vector<GameSummary> games = Games(record);
    // Games are searched in order and numbered from one. The first game with a hit decides, and
    // later games are not looked at.
    for (std::size_t g = 0; g < games.size(); ++g)
        if (const auto hit = matcher.Find(games[g].width, games[g].height, games[g].moveCode))
            return std::to_string(g + 1) + ':' + std::to_string(hit->move) + ':' + std::to_string(hit->next) + ':' +
                   std::to_string(hit->nextSign);
    return "";
}

} // namespace

TEST(PositionSearch, TheCodeHoldsEachChangeOfTheMainLine)
{
    struct Case {
        const char* name;
        const char* record;
        const char* code;
    };
    // As these cases show, each move is written as its two letters. '!' marks a move by the colour
    // that is not due, and '-' marks a pass. Setup is a bracketed group opened by '[' when alone
    // or '{' when its node also has a move, with '+', '=' and '_' before black, white and emptied
    // points, and a range spelled out point by point.
    const Case cases[] = {
        {"moves in turn", "(;SZ[9];B[cc];W[gg](;B[dd])(;B[ee]))", "ccggdd"},
        {"the same colour twice, and White first", "(;SZ[9];W[cc];W[dd];B[ee])", "!cc!ddee"},
        {"a capture, a suicide", "(;SZ[9];B[ba];W[aa];B[ab];W[aa])", "baaaab2aa4"},
        {"passes, empty and tt on a small board", "(;SZ[9];B[];W[tt];B[ia])", "--ia"},
        {"setup alone, then with a move", "(;SZ[9]AB[aa][bb]AW[cc];AE[aa]AB[cc:cd]B[ee])", "[+aabb=cc]{_aa+cccd]ee"},
        {"setup that changes nothing is left out", "(;SZ[9]AB[aa];AB[aa];W[bb])", "[+aa]!bb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Games(c.record).at(0).moveCode, c.code) << c.name;

    // Repeats written once, and read back as they were played.
    std::string passes = "(;SZ[9]";
    for (int i = 0; i < 20; ++i)
        passes += ";B[];W[]";
    // Forty passes in a row become one repeat: the repeated code in brackets, then the count, then
    // a closing dot.
    EXPECT_EQ(Games(passes + ";B[cc])").at(0).moveCode, "(-)40.cc");
    // The hit comes after move 41, the stone at cc that follows the forty passes, so the search
    // counts the repeat as forty moves. There is no next move, which reads as -3 with sign 0.
    EXPECT_EQ(Hit(passes + ";B[cc])", "9:0,0:.../.../..x"), "1:41:-3:0");
    EXPECT_EQ(UnpackedCode("aa(-)3.bb"), "aa---bb");
    // Without the closing dot the repeat is not taken, and unpacking stops before it.
    EXPECT_EQ(UnpackedCode("aa(-)3bb"), "aa") << "no code past what is no repeat";
    EXPECT_EQ(UnpackedCode("aa(bb)99999999999."), "aa") << "a damaged count is no repeat";
}

TEST(PositionSearch, PatternsFoundByEveryRule)
{
    // Black's 3-3 point answered by White's shoulder hit, then elsewhere.
    const std::string corner = "(;SZ[9];B[cc];W[gg];B[dc];W[dd];B[ge];W[ee])";
    // A pattern gives the board size, the corner where it sits, then rows split by '/' with x, o
    // and '.' for black, white and empty; '-' matches any point. It only hits on a board of the
    // size it names, as the 13 by 13 case shows.
    const std::string shape = "9:0,0:..../..../..xx/...o";
    struct Case {
        const char* name;
        std::string record;
        std::string pattern;
        const char* hit;
    };
    // Hits read as game, move, next and next sign. In the corner case the hit follows move 4,
    // White's dd; the next move is Black's ge, outside the four-by-four window, so it reads -1
    // with sign 1. Where the next move falls inside the window, as aa does in the appears-again
    // case, it reads 0; a pass reads -2.
    const Case cases[] = {
        {"as it is", corner, shape, "1:4:-1:1"},
        {"mirrored", "(;SZ[9];B[gc];W[cg];B[fc];W[fd];B[ce];W[ee])", shape, "1:4:-1:1"},
        {"turned over the diagonal", "(;SZ[9];B[cc];W[gg];B[cd];W[dd];B[eg];W[ee])", shape, "1:4:-1:1"},
        {"the colours swapped, not asked", "(;SZ[9];W[cc];B[gg];W[dc];B[dd];W[ge];B[ee])", shape, ""},
        {"the colours swapped, asked", "(;SZ[9];W[cc];B[gg];W[dc];B[dd];W[ge];B[ee])", shape + ":swap", "1:4:-1:1"},
        {"another size", "(;SZ[13];B[cc];W[gg];B[dc];W[dd];B[ge];W[ee])", shape, ""},
        {"on 13", "(;SZ[13];B[cc];W[gg];B[dc];W[dd];B[ge];W[ee])", "13:0,0:..../..../..xx/...o", "1:4:-1:1"},
        {"on 19", "(;B[cc];W[gg];B[dc];W[dd];B[ge];W[ee])", "19:0,0:..../..../..xx/...o", "1:4:-1:1"},
        {"only once a stone is taken", "(;SZ[9];B[ba];W[aa];B[ab];W[ii])", "9:0,0:.x./x../...", "1:3:-1:2"},
        {"appears, is broken, appears again", "(;SZ[9];B[ba];W[ii];B[ab];W[aa];B[hh];W[ac];B[gg])", "9:0,0:.x./x../...",
         "1:3:0:2"},
        {"any point", "(;SZ[9];B[ba];W[aa];B[ab];W[ii])", "9:0,0:-x/x-", "1:3:-1:2"},
        {"an empty point that must be empty", "(;SZ[9];B[ba];W[ii];B[ab];W[aa];B[hh];W[ac];B[gg])", "9:0,0:.x./x../o..",
         "1:6:-1:1"},
        {"set up in the root", "(;SZ[9]AB[ba][ab]AW[ee];W[ii])", "9:0,0:.x./x../...", "1:0:-1:2"},
        {"a pass counts as a move, and is the next one", "(;SZ[9];B[ba];W[];B[ab];W[tt])", "9:0,0:.x./x../...",
         "1:3:-2:2"},
        {"the second game of a collection", "(;SZ[9];B[ee])(;SZ[9];B[ba];W[ii];B[ab])", "9:0,0:.x./x../...",
         "2:3:-3:0"},
        {"a board that is not square turns four ways", "(;SZ[13:9];B[kh];W[ee];B[lh])", "13x9:0,0:.../..x/...",
         "1:1:-1:2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(c.record, c.pattern), c.hit) << c.name;
}

TEST(PositionSearch, PatternsReadAndWrittenAndRefused)
{
    // Each accepted text is written back exactly as it was read, including options such as swap
    // and a width x height size.
    for (const char* text : {"19:0,0:x", "19x13:3,0:x.-o/....:swap", "9:6,6:.../.../..."}) {
        EXPECT_EQ(PositionPatternText(Pattern(text)), text);
    }
    // The refused texts are an empty or partial text, an unknown letter, ragged rows, a pattern
    // past the board's edge (17 + 3 > 19), a size of 53 and an unknown option. Each must also give
    // a reason.
    for (const char* text :
         {"", "19", "19:0,0:", "19:0,0:xa", "19:0,0:xx/x", "19:17,0:xxx", "53:0,0:x", "9:0,0:x:sw"}) {
        std::string error;
        EXPECT_FALSE(ParsePositionPattern(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(PositionSearch, DataFileFollowsTheRecordsThroughTheCache)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    fs::create_directories("HTML/Board");
    fs::create_directories("SGF");
    // Reads the search data afresh on every call, so each check sees the file as the last index
    // run left it.
    const auto data = [] { return ReadBytes("HTML/Board/index-search.js"); };
    WriteBytes("SGF/a.sgf", "(;SZ[9];B[aa])");
    WriteBytes("SGF/b.sgf", "(;SZ[9];B[bb])");
    WriteSiteIndex(ViewerLanguage::English);
    // The data holds the record count and, for each record in name order, its games as width,
    // height and move code.
    EXPECT_EQ(data(), "kelvaneIndexSearch({\"records\":2,\"games\":[\n[[9,9,\"aa\"]],\n[[9,9,\"bb\"]]\n]});\n");
    // A record's two parts are kept together: what the cache holds goes into both files.
    IndexCache::Save(IndexCachePath(), "2 last", {{"a", *StampOf("SGF/a.sgf"), "\"!nogame\"\n[[9,9,\"zz\"]]"}});
    // a matches the entry through its present stamp and is taken from the cache, which leaves b as
    // the one record read.
    EXPECT_EQ(WriteSiteIndex(ViewerLanguage::English).read, 1u);
    EXPECT_NE(data().find("[[9,9,\"zz\"]]"), std::string::npos) << data();
    EXPECT_NE(ReadBytes("HTML/Board/index.htm").find("\"!nogame\""), std::string::npos);
    WriteBytes("SGF/a.sgf", "(;SZ[9];B[cc])"); // the same size: read again all the same
    WriteSiteIndex(ViewerLanguage::English);
    EXPECT_NE(data().find("[[9,9,\"cc\"]]"), std::string::npos) << data();
    fs::remove("SGF/b.sgf");
    WriteBytes("SGF/c.sgf", "(;"); // a game with nothing played
    WriteSiteIndex(ViewerLanguage::English);
    // b is gone, and c, with nothing played and no size, shows as 19 by 19 with an empty code. The
    // count stays at two.
    EXPECT_EQ(data(), "kelvaneIndexSearch({\"records\":2,\"games\":[\n[[9,9,\"cc\"]],\n[[19,19,\"\"]]\n]});\n");
}
