/*
 * Checks how game records are read. A bare GoBoard is tested against drawn before-and-after
 * positions, and whole records go through ExamineRecordBytes and then ReadGames. Positions are
 * compared as rows of x, o and dot, so a failing case prints the board it got. Each record is read
 * once for the first shown position and once for the last. The cases also fix how the root's info
 * fields, cut-off records, double-byte values and the fallbacks of BoardSizeFrom behave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/index/GameReader.h"
#include "export/index/GoBoard.h"
#include "export/index/RecordBytes.h"

namespace {

// A position drawn as rows of "x" (black), "o" (white) and "." (empty).
std::vector<std::string> Drawn(const GameSummary& game)
{
    std::vector<std::string> rows;
    for (int y = 0; y < game.height; ++y) {
        std::string row;
        for (int x = 0; x < game.width; ++x) {
            // The position holds one sign per point in row-major order, so point (x, y) sits at y
            // * width + x; on a 3-wide board (2, 1) is index 5. Any positive sign draws as black
            // and any negative sign as white.
            const int sign = game.position[static_cast<std::size_t>(y * game.width + x)];
            row += sign > 0 ? 'x' : sign < 0 ? 'o' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Takes the same two steps as a record file. ExamineRecordBytes decides the text and how its bytes
// pair, and ReadGames reads that text with that pairing, so every test here also depends on the
// byte examination.
RecordSummary Read(const std::string& record, ShownPosition shown = ShownPosition::Last)
{
    const RecordBytes bytes = ExamineRecordBytes(record);
    return ReadGames(bytes.text, bytes.pairing, shown);
}

} // namespace

TEST(GoBoard, PlaysAsTheBoardPageDoes)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int sign, x, y;
        std::vector<std::string> after;
    };
    // The suicide cases end with the mover's chain removed, so the board returns to its before
    // state. A move off the board is ignored rather than failing.
    const std::vector<Case> cases = {
        {"a lone stone in the corner is taken", {"xo.", "...", "..."}, -1, 0, 1, {".o.", "o..", "..."}},
        {"a chain of two is taken whole", {"xx.", "oo.", "..."}, -1, 2, 0, {"..o", "oo.", "..."}},
        {"a move that takes first is no suicide", {".ox", "ox.", "x.."}, 1, 0, 0, {"x.x", ".x.", "x.."}},
        {"suicide takes the mover's own chain", {".x.", "x..", "..."}, -1, 0, 0, {".x.", "x..", "..."}},
        {"suicide of a chain of two", {"o.x", "xx.", "..."}, -1, 1, 0, {"..x", "xx.", "..."}},
        {"two chains taken by one move", {"x.x", "o.o", "..."}, -1, 1, 0, {".o.", "o.o", "..."}},
        {"a stone put on an occupied point replaces it", {"x..", "...", "..."}, -1, 0, 0, {"o..", "...", "..."}},
        {"off the board changes nothing", {"x..", "...", "..."}, -1, 3, 0, {"x..", "...", "..."}},
        {"the ko capture", {".xo.", "x.xo", ".xo."}, -1, 1, 1, {".xo.", "xo.o", ".xo."}},
    };
    for (const Case& c : cases) {
        // Width comes from the length of the first row and height from the row count. Every case
        // is 3 by 3 except the ko case, which is 4 wide and 3 high.
        GoBoard board(static_cast<int>(c.before[0].size()), static_cast<int>(c.before.size()));
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x)
                board.Set(x, y, c.before[y][x] == 'x' ? 1 : c.before[y][x] == 'o' ? -1 : 0);
        // Traced for the ko case: white at (1, 1) leaves black at (2, 1) with o on all four sides,
        // so it is taken. The new white stone keeps the point just emptied as its liberty, so it
        // stays.
        board.Play(c.sign, c.x, c.y);
        std::vector<std::string> after;
        for (int y = 0; y < board.Height(); ++y) {
            std::string row;
            for (int x = 0; x < board.Width(); ++x)
                row += board.At(x, y) > 0 ? 'x' : board.At(x, y) < 0 ? 'o' : '.';
            after.push_back(row);
        }
        // All cases run in one test and a failing one does not stop the rest, so the case name
        // goes with each failure.
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(GameReader, FollowsTheMainLineWithSetupCapturesAndPasses)
{
    struct Case {
        const char* name;
        std::string record;
        long moves;
        std::vector<std::string> last;
        std::vector<std::string> first;
    };
    // In the setup case the first position is the root's own setup. The last position applies the
    // second node's AE at aa, then AB at ca, then White's move at aa; if the move came before AE,
    // AE would clear the stone just played. The root-move case shows that the first position
    // already includes a move made in the root.
    const std::vector<Case> cases = {
        {"moves along the first children, variations passed over",
         "(;SZ[3];B[aa](;W[bb];B[cc])(;W[cc];B[bb]))",
         3,
         {"x..", ".o.", "..x"},
         {"...", "...", "..."}},
        {"setup before the move of its node: AE, then AB, then AW",
         "(;SZ[3]AB[aa][bb]AW[cc];AE[aa]AB[ca]W[aa])",
         1,
         {"o.x", ".x.", "..o"},
         {"x..", ".x.", "..o"}},
        {"a rectangle of setup stones", "(;SZ[3]AB[aa:bc])", 0, {"xx.", "xx.", "xx."}, {"xx.", "xx.", "xx."}},
        {"a capture", "(;SZ[3];B[ba];W[aa];B[ab])", 3, {".x.", "x..", "..."}, {"...", "...", "..."}},
        {"passes count as moves: empty, tt on a small board, off the board",
         "(;SZ[3];B[];W[tt];B[zz];W[bb])",
         4,
         {"...", ".o.", "..."},
         {"...", "...", "..."}},
        {"tt on a board larger than 19 is a point (off this one)", "(;SZ[21];B[tt])", 1, {}, {}},
        {"a node without its semicolon, and old long names",
         "(SZ[3]AddBlack[aa];White[cc])",
         1,
         {"x..", "...", "..o"},
         {"x..", "...", "..."}},
        {"junk around the game and a stray bracket",
         "junk [ (;SZ[3]];B[bb]])",
         1,
         {"...", ".x.", "..."},
         {"...", "...", "..."}},
        {"an escaped bracket inside a comment",
         "(;SZ[3]C[a \\] b];B[aa]C[\\\\];W[cc])",
         2,
         {"x..", "...", "..o"},
         {"...", "...", "..."}},
        {"a move in the root", "(;SZ[3]B[bb];W[aa])", 2, {"o..", ".x.", "..."}, {"...", ".x.", "..."}},
        {"a bad size gives 19 by 19", "(;SZ[0];B[aa])", 1, {}, {}},
        {"a rectangular board", "(;SZ[4:2];B[da])", 1, {"...x", "...."}, {"....", "...."}},
    };
    for (const Case& c : cases) {
        // Each record is read twice. The move count must not depend on which position is shown;
        // only the drawn position does.
        const RecordSummary last = Read(c.record);
        const RecordSummary first = Read(c.record, ShownPosition::First);
        ASSERT_EQ(last.games.size(), 1u) << c.name;
        EXPECT_EQ(last.games[0].moves, c.moves) << c.name;
        EXPECT_EQ(first.games[0].moves, c.moves) << c.name;
        if (!c.last.empty()) {
            EXPECT_EQ(Drawn(last.games[0]), c.last) << c.name;
            EXPECT_EQ(Drawn(first.games[0]), c.first) << c.name;
        } else {
            // An empty list of rows marks a board too big to draw, so only its width is checked:
            // 21 where the record names SZ[21], otherwise 19, the fallback for a refused size such
            // as SZ[0].
            EXPECT_EQ(last.games[0].width, c.record.find("SZ[21]") != std::string::npos ? 21 : 19) << c.name;
        }
    }
}

TEST(GameReader, TakesTheFirstValueOfEachFieldOfTheRoot)
{
    // Only the root's first PB counts. The second PB in the root and the PB of the next node are
    // ignored, and the escape inside the first value is kept as written, not undone.
    const RecordSummary summary =
        Read("(;PB[Black \\] one]PB[other]BR[3d]PW[White]WR[2k]DT[2024-01-02]EV[Cup]RO[2]RE[B+R]KM[6.5]HA[2]"
             "PC[Tokyo];PB[not the root])(;PB[Second])");
    ASSERT_EQ(summary.games.size(), 2u);
    const auto& info = summary.games[0].info;
    // The info array holds eleven fields in this order: PB, BR, PW, WR, DT, EV, RO, RE, KM, HA,
    // PC.
    const std::vector<std::string> expected = {"Black \\] one", "3d",  "White", "2k",   "2024-01-02", "Cup", "2",
                                               "B+R",           "6.5", "2",     "Tokyo"};
    EXPECT_EQ(std::vector<std::string>(info.begin(), info.end()), expected);
    // The second game is read from its own root, so its PB is its own.
    EXPECT_EQ(summary.games[1].info[static_cast<std::size_t>(InfoField::PB)], "Second");
    EXPECT_FALSE(summary.cutOff);
}

TEST(GameReader, ReadsWhatARecordCutOffHolds)
{
    // The three records end inside a value, right after a complete node, and inside an unclosed
    // variation. Each is flagged as cut off, yet each keeps both moves it holds.
    for (const std::string record :
         {"(;SZ[3];B[aa];W[cc]C[stops here", "(;SZ[3];B[aa];W[cc]", "(;SZ[3];B[aa](;W[cc]"}) {
        const RecordSummary summary = Read(record);
        EXPECT_TRUE(summary.cutOff) << record;
        ASSERT_EQ(summary.games.size(), 1u) << record;
        EXPECT_EQ(summary.games[0].moves, 2) << record;
    }
    // Text with no game in it gives an empty list, not a game with nothing played.
    EXPECT_TRUE(Read("not a record at all").games.empty());
}

// In Shift-JIS the second byte of ソ is "\" and of 申 it is "]": read as bytes alone, they
// would escape or end the value.
TEST(GameReader, PairsTheBytesOfDoubleByteText)
{
    struct Case {
        const char* name;
        std::string record;
        std::string black;
        long moves;
    };
    const std::vector<Case> cases = {
        {"Shift-JIS by CA", "(;CA[Shift_JIS]PB[\x83\x5C]PW[x];B[aa])", "\x83\x5C", 1},
        {"Shift-JIS by its bytes", "(;PB[\x90\x5C\x83\x5C\x82\xA0]C[\x83\x5C];B[aa];W[bb])", "\x90\x5C\x83\x5C\x82\xA0",
         2},
        {"Big5 by CA", "(;CA[Big5]PB[\xA5\x5C];B[aa])", "\xA5\x5C", 1},
        {"UTF-8 has no ASCII inside its characters", "(;PB[\xE7\x94\xB3\\]];B[aa])", "\xE7\x94\xB3\\]", 1},
        {"Latin-1 letters stand alone", "(;PB[Ren\xE9];B[aa])", "Ren\xE9", 1},
    };
    // The move count shows that each value ended where it should. A second byte read alone would
    // end or escape the value early, and the properties and moves after it would be misread.
    for (const Case& c : cases) {
        const RecordSummary summary = Read(c.record);
        ASSERT_EQ(summary.games.size(), 1u) << c.name;
        // The value comes back as the record's raw bytes, with no change of encoding.
        EXPECT_EQ(summary.games[0].info[static_cast<std::size_t>(InfoField::PB)], c.black) << c.name;
        EXPECT_EQ(summary.games[0].moves, c.moves) << c.name;
    }
}

TEST(GameReader, BoardSizeAsTheBoardPageTakesIt)
{
    struct Case {
        std::string value;
        bool present;
        std::pair<int, int> size;
    };
    // BoardSizeFrom returns (width, height). Absent, empty, zero, non-numeric, cut after the
    // colon, above 52 and too long to parse all fall back to 19 by 19. Spaces around the numbers
    // and the colon are allowed.
    const std::vector<Case> cases = {
        {"", false, {19, 19}},   {"9", true, {9, 9}},    {" 13 ", true, {13, 13}},       {"7:9", true, {7, 9}},
        {"7 : 9", true, {7, 9}}, {"52", true, {52, 52}}, {"53", true, {19, 19}},         {"0", true, {19, 19}},
        {"abc", true, {19, 19}}, {"9:", true, {19, 19}}, {"1234567890", true, {19, 19}}, {"", true, {19, 19}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardSizeFrom(c.value, c.present), c.size) << c.value;
}
