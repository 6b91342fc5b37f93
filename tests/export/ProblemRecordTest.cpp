/*
 * Runs ReadProblem over a table of records and checks, for each one, whether it is read as a
 * problem, which kind of mark its answers use and how many line ends it has, and how many of those
 * ends are right. A further test feeds it a very deep line and a long run of unclosed brackets.
 * ProblemNote is then checked on reports read from some of the same records.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/ProblemRecord.h"

// The programs read a problem's answers by the board page's rules (tests/board has the
// page's own table over the same kinds of record): which marks a record uses, how many of
// its lines are right, and what the programs say of it.
namespace {

// The marks field holds one of the k* mark constants and is compared for equality; ends and
// rightEnds count the end points of lines.
struct ProblemCase {
    const char* name;
    const char* record;
    bool problem;
    unsigned marks;
    long ends, rightEnds;
};

// Stones of one colour set up, with or without a handicap, still count as a game; both colours set
// up make a problem. In the comments case, "That is not correct." counts as wrong even though it
// contains "correct", so 2 of the 5 ends are right. With no marks at all, the main line is the one
// right end of 2.
const ProblemCase kCases[] = {
    {"a game", "(;GM[1]SZ[19];B[pd];W[dp];B[pp];W[dd])", false, 0, 0, 0},
    {"a handicap game with PL", "(;GM[1]SZ[19]HA[2]AB[pd][dp]PL[W];W[dd];B[pp])", false, 0, 0, 0},
    {"stones of one colour set up", "(;GM[1]SZ[19]AB[pd][dp];W[dd];B[pp])", false, 0, 0, 0},
    {"stones of both", "(;GM[1]SZ[19]AB[pd][dp]AW[dd];W[cc];B[pp])", true, kMainLineIsAnswer, 1, 1},
    {"RIGHT",
     "(;SZ[9]AB[cc]AW[dd]C[Black to play](;B[bb](;W[ba]C[CHOICE];B[ab]C[RIGHT])(;W[ab];B[ba]))(;B[ba]C[NOTTHIS]))",
     true, kMarkedByToken, 3, 1},
    {"comments and their negations",
     "(;SZ[9]AB[cc]AW[dd](;B[bb]C[Correct.])(;B[ba];W[bb]C[Also correct])(;B[ab]C[That is not correct.];W[bb])"
     "(;B[cb];W[bb]C[It's a ko, but Black can do better.])(;B[fa];W[bb]C[White lives in the upper right.]))",
     true, kMarkedByComment, 5, 2},
    {"Japanese, Chinese and Korean",
     "(;SZ[9]C[\xE9\xBB\x92\xE5\x85\x88](;B[bb]C[\xE6\xAD\xA3\xE8\xA7\xA3])(;B[ba]C["
     "\xE4\xB8\x8D\xE6\xAD\xA3\xE8\xA7\xA3])"
     "(;B[ab]C[\xE6\xAD\xA3\xE7\xA1\xAE])(;B[aa]C[\xE9\x94\x99\xE8\xAF\xAF])(;B[ca]C["
     "\xEC\xA0\x95\xEB\x8B\xB5\xEC\x9D\xB4 \xEC\x95\x84\xEB\x8B\x99\xEB\x8B\x88\xEB\x8B\xA4]))",
     true, kMarkedByComment, 5, 2},
    {"TE on the opponent's refutation",
     "(;SZ[9]AB[cc]AW[dd](;B[bb]TE[1];W[ba];B[ab])(;B[ab];W[bb]TE[1])(;B[aa]DO[];W[bb]))", true, kMarkedByMove, 3, 1},
    {"GW for White to play", "(;SZ[9]PL[W]AB[cc]AW[dd](;W[bb];B[ba];W[ab]GW[1])(;W[ba];B[bb]GB[1]))", true,
     kMarkedByPosition, 2, 1},
    {"WV", "(;SZ[9]AB[cc]AW[dd](;B[bb];W[ba];B[ab])(;B[ba]WV[];W[bb]))", true, kMarkedWrongLines, 2, 1},
    {"no marks", "(;SZ[9]AB[cc]AW[dd]C[Black to play];B[bb](;W[ba];B[ab];W[aa])(;W[ab];B[ba]))", true,
     kMainLineIsAnswer, 2, 1},
    {"only a wrong mark", "(;SZ[9]AB[cc]AW[dd](;B[bb];W[ba])(;B[ba]C[Wrong];W[bb])(;B[ab];W[bb]))", true,
     kMarkedByComment, 3, 1},
    {"empty branches and junk", "(;SZ[9]AB[cc]AW[dd]C[<b>x</b>](;B[bb]C[Correct])()(;)(;B[zz]", true, kMarkedByComment,
     2, 1},
};

// For non-problems only the flag is checked, because the other fields carry no meaning there.
TEST(ReadProblem, FindsTheMarksAndTheRightLines)
{
    for (const ProblemCase& c : kCases) {
        const ProblemReport report = ReadProblem(c.record);
        EXPECT_EQ(report.problem, c.problem) << c.name;
        if (!c.problem)
            continue;
        EXPECT_EQ(report.marks, c.marks) << c.name;
        EXPECT_EQ(report.ends, c.ends) << c.name;
        EXPECT_EQ(report.rightEnds, c.rightEnds) << c.name;
    }
}

// One line of 100000 moves has a single end, and its last comment marks it right, so rightEnds is
// 1.
TEST(ReadProblem, ALineAHundredThousandMovesDeepAndUnclosedBrackets)
{
    std::string deep = "(;SZ[19]AB[aa]AW[ba]C[Black to play]";
    for (int i = 0; i < 100000; ++i)
        deep += i % 2 ? ";W[cc]" : ";B[dd]";
    deep += "C[Correct])";
    const ProblemReport report = ReadProblem(deep);
    EXPECT_TRUE(report.problem);
    EXPECT_EQ(report.rightEnds, 1);
    // 100000 opening brackets followed by unclosed values must end in a report that is not a
    // problem, with nothing thrown.
    EXPECT_FALSE(ReadProblem(std::string(100000, '(') + "[[[").problem);
}

// kCases[0] is a game and gets an empty note; kCases[5] is the comments case, 2 right of 5;
// kCases[10] has no marks. The last record marks its moves only with BM, so no line is right.
TEST(ProblemNote, SaysWhatWasFoundAndWarnsWhenNothingIsMarkedRight)
{
    EXPECT_EQ(ProblemNote(ReadProblem(kCases[0].record)), "");
    EXPECT_EQ(ProblemNote(ReadProblem(kCases[5].record)), "a problem, answers marked by comments: 2 right of 5 lines");
    EXPECT_EQ(ProblemNote(ReadProblem(kCases[10].record)),
              "a problem with no line marked right: its main line is taken as the answer");
    EXPECT_EQ(ProblemNote(ReadProblem("(;SZ[9]C[Black to play](;B[aa]BM[1])(;B[bb]BM[1]))")),
              "a problem with no line marked right (answers read from good and bad moves (TE, BM))");
}

} // namespace
