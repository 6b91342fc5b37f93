/*
 * Checks the pieces that make up one row of the site index. These are JSON strings that can sit
 * inside a script element, percent-encoded addresses, the compact code of a position, and the
 * record part that joins a game's info, move count, size and position code. The expected strings
 * are written out in full, so they fix the exact layout the index page reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/index/IndexEntry.h"

TEST(IndexEntry, WritesWordsAsJsonThatCannotEndItsScriptElement)
{
    struct Case {
        std::string text;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"plain", "\"plain\""},
        {"</script><!--", "\"\\u003C/script\\u003E\\u003C!--\""},
        {"\"quoted\" \\", "\"\\\"quoted\\\" \\\\\""},
        {"a\nb\r\tc\x01", "\"a\\nb\\r\\tc\\u0001\""},
        {"\xE7\x94\xB3", "\"\xE7\x94\xB3\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonText(c.text), c.json) << c.text;
    // Bytes one character each: 0x83 0x5C as U+0083 and a backslash.
    EXPECT_EQ(JsonBytes("\x83\x5C<"), "\"\xC2\x83\\\\\\u003C\"");
    // Each bad byte becomes its own replacement character, including each byte of a sequence cut
    // short, so the cut-off pair at the end gives two.
    EXPECT_EQ(ValidUtf8("a\xFF"
                        "b\xE7\x94"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(IndexEntry, PercentEncodesNamesForTheirAddress)
{
    // Characters that would end or change the meaning of an address are encoded. Letters, digits
    // and - . _ ~ stay as they are.
    EXPECT_EQ(PercentEncoded("a b#c%d&e'f\"g?"), "a%20b%23c%25d%26e%27f%22g%3F");
    EXPECT_EQ(PercentEncoded("\xE5\x90\x8D-._~"), "%E5%90%8D-._~");
}

TEST(IndexEntry, CodesThePositionElevenPointsToThreeDigits)
{
    GameSummary game;
    game.width = game.height = 2;
    game.position = {1, -1, 0, 0};
    // 1 + 2 * 3 = 7: "AAH"
    EXPECT_EQ(PositionCode(game), "AAH");
    game.position = {0, 0, 0, 0};
    EXPECT_EQ(PositionCode(game), "");
    game.width = game.height = 19;
    game.position.assign(361, 0);
    game.position[360] = -1; // the last point: group 32, its ninth digit, 2 * 3^8 = 13122
    // 361 points make 32 full groups of eleven and one group of nine, and every group takes three
    // characters: 33 * 3 = 99.
    EXPECT_EQ(PositionCode(game).size(), 33u * 3);
    // 13122 = 3 * 4096 + 13 * 64 + 2, written as D, N and C, where A stands for zero.
    EXPECT_EQ(PositionCode(game).substr(96), "DNC");
    game.position.assign(361, -1);                     // every digit 2: 3^11 - 1 = 177146 in every whole group
    EXPECT_EQ(PositionCode(game).substr(0, 3), "rP6"); // 177146 = 43 * 4096 + 15 * 64 + 58
}

TEST(IndexEntry, RecordPartsForGamesAndForRecordsWithout)
{
    // Text with no game gives the bare marker instead of a record part.
    EXPECT_EQ(RecordPartFromBytes("no record", ShownPosition::Last), "\"!nogame\"");
    // A problem: its first position, marked as such.
    EXPECT_EQ(RecordPartFromBytes("(;SZ[2]AB[aa]AW[ba];B[bb])", ShownPosition::Last, true),
              "\"\",0,[[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,2,2,\"AAH\",1]]");
    // Without the problem flag the last position is shown: black on aa alone codes to 1, written
    // AAB. The player name has its angle brackets escaped.
    EXPECT_EQ(RecordPartFromBytes("(;SZ[2]PB[<b>];B[aa])", ShownPosition::Last),
              "\"\",0,[[\"\\u003Cb\\u003E\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,2,2,\"AAB\"]]");
    // A record cut short inside its root still gets a part. Its evidence comes first, written byte
    // by byte, and it has 0 moves and an empty position code.
    EXPECT_EQ(RecordPartFromBytes("(;CA[Shift_JIS]SZ[2]PB[\x83\x5C]", ShownPosition::Last),
              "\"CA[Shift_JIS]\xC2\x83\\\\]\",1,[[\"\xC2\x83\\\\\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,"
              "2,2,\"\"]]");
    // A row is the name, its percent-encoded address, the flag as 1 or 0, and then the record part
    // exactly as given.
    EXPECT_EQ(IndexEntry("a b", "a b", true, "\"!unreadable\""), "[\"a b\",\"a%20b\",1,\"!unreadable\"]");
}
