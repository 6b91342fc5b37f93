/*
 * Checks ExamineRecordBytes, which looks at a record's raw bytes and reports three things: whether
 * its words are plain UTF-8, how the page must pair bytes to decode them, and a short evidence
 * sample when they are not plain. A CA value is followed when it names an encoding the index
 * knows; otherwise the bytes decide. UTF-16 input and IsValidUtf8 are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/index/RecordBytes.h"

TEST(RecordBytes, DecidesWhetherTheWordsAreUtf8AndWhatThePageNeedsToDecodeThem)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool plain;
        BytePairing pairing;
        std::string evidenceStart; // what the evidence begins with ("" when plain)
    };
    // When a CA property is declared, the evidence starts with it, and a byte sample follows when
    // the label is unknown. Undeclared records give a sample that starts at the first non-ASCII
    // byte, with separate pieces joined by a newline, as in the Latin-1 cases.
    const std::vector<Case> cases = {
        {"ASCII", "(;PB[a])", true, BytePairing::None, ""},
        {"valid UTF-8", "(;PB[\xE7\x94\xB3])", true, BytePairing::None, ""},
        {"UTF-8 declared", "(;CA[UTF-8]PB[\xE7\x94\xB3])", true, BytePairing::None, ""},
        {"UTF-8 declared with another spelling", "(;CA[utf8]PB[a])", true, BytePairing::None, ""},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF(;PB[a])", true, BytePairing::None, ""},
        {"a byte-order mark before bytes that are no UTF-8", "\xEF\xBB\xBF(;PB[\x83\x5C])", false, BytePairing::None,
         "\xEF\xBB\xBF"},
        {"Shift-JIS declared", "(;CA[Shift_JIS]PB[\x83\x5C])", false, BytePairing::ShiftJis, "CA[Shift_JIS]"},
        {"ASCII declared Shift-JIS: decoded as the page would", "(;CA[cp932]PB[a])", false, BytePairing::ShiftJis,
         "CA[cp932]"},
        {"GB2312 declared", "(;CA[GB2312]PB[\xD6\xD0])", false, BytePairing::DoubleByte, "CA[GB2312]"},
        {"EUC-KR declared", "(;CA[EUC-KR]PB[\xC0\xCC])", false, BytePairing::DoubleByte, "CA[EUC-KR]"},
        {"a label nobody knows: the bytes decide, and the sample follows", "(;CA[x-nothing]PB[\x90\x5C])", false,
         BytePairing::ShiftJis, "CA[x-nothing]\x90\x5C"},
        {"Shift-JIS undeclared", "(;PB[\x90\x5C\x83\x5C])", false, BytePairing::ShiftJis, "\x90\x5C\x83\x5C"},
        {"Latin-1 undeclared", "(;PB[Ren\xE9])", false, BytePairing::None, "\xE9])"},
        // Paired as double-byte text, the last letter would swallow the "]" after it.
        {"Latin-1 with two letters side by side", "(;PB[Concei\xE7\xE3o]PW[Jos\xE9])", false, BytePairing::None,
         "\xE7\xE3o]PW\n\xE9])"},
        {"GBK undeclared (no Shift-JIS)", "(;PB[\xD6\xD0\xB9\xFA])", false, BytePairing::DoubleByte,
         "\xD6\xD0\xB9\xFA"},
        {"a CA inside a longer name is none", "(;XCA[Shift_JIS]PB[a])", true, BytePairing::None, ""},
        {"valid UTF-8 of two-byte characters of two scripts is no text: weighed", "(;PB[\xC3\xA9\xD0\x96])", false,
         BytePairing::DoubleByte, "\xC3\xA9\xD0\x96"},
        {"valid UTF-8 of one script among ASCII", "(;PB[Ren\xC3\xA9 M\xC3\xBCller])", true, BytePairing::None, ""},
    };
    for (const Case& c : cases) {
        const RecordBytes record = ExamineRecordBytes(c.bytes);
        EXPECT_EQ(record.plainUtf8, c.plain) << c.name;
        EXPECT_EQ(record.pairing, c.pairing) << c.name;
        EXPECT_EQ(record.evidence.substr(0, c.evidenceStart.size()), c.evidenceStart) << c.name;
        // In every case the evidence is empty exactly when the words are plain UTF-8.
        EXPECT_EQ(record.plainUtf8, record.evidence.empty()) << c.name;
    }
}

TEST(RecordBytes, Utf16IsReadAsUtf8)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The byte-order mark decides the byte order, and the text is turned into UTF-8 with the mark
    // dropped, so every case then counts as plain. A lone surrogate and a final odd byte each
    // become one replacement character.
    const std::vector<Case> cases = {
        {"big-endian", std::string("\xFE\xFF\x00(\x00;\x75\x33", 8), "(;\xE7\x94\xB3"},
        {"little-endian", std::string("\xFF\xFE(\x00;\x00\x33\x75", 8), "(;\xE7\x94\xB3"},
        {"a pair of surrogates", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\xF0\x9F\x98\x80"},
        {"a lone surrogate and an odd byte",
         std::string("\xFE\xFF\xD8\x3D\x00"
                     "a\x00",
                     7),
         "\xEF\xBF\xBD"
         "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const RecordBytes record = ExamineRecordBytes(c.bytes);
        EXPECT_EQ(record.text, c.text) << c.name;
        EXPECT_TRUE(record.plainUtf8) << c.name;
    }
}

TEST(RecordBytes, TheSampleStaysSmallAndEndsBetweenCharacters)
{
    std::string record = "(;C[";
    for (int i = 0; i < 1000; ++i)
        record += "\x82\xA0"; // あ, a thousand times
    record += "])";
    const RecordBytes examined = ExamineRecordBytes(record);
    // A thousand copies of one two-byte character give far more than needed. The sample is kept
    // between 100 and 200 bytes and has an even length, so it never ends halfway through a pair.
    EXPECT_LE(examined.evidence.size(), 200u);
    EXPECT_GE(examined.evidence.size(), 100u);
    EXPECT_EQ(examined.evidence.size() % 2, 0u);
}

TEST(RecordBytes, ValidUtf8AsBrowsersDecideIt)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // Each false case is a byte sequence that a browser's UTF-8 decoder would not accept, so the
    // index and the page judge records alike.
    const std::vector<Case> cases = {
        {"abc", true},           {"\xC3\xA9", true},          {"\xC0\x80", false},        {"\xE0\x80\x80", false},
        {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xF0\x9F\x98\x80", true}, {"\xE7\x94", false},
        {"\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}
