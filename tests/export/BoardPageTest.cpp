// The board page: the template's markers filled in, the record as base64 in two parts cut
// where a character starts, the title as escaped UTF-8, and MakeFiles writing the page
// only where the user asked.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "export/BoardPage.h"
#include "export/FileErrors.h"
#include "export/MakeFiles.h"
#include "tests/support/Native.h"
#include "tests/support/ScratchFolder.h"
#include "export/SystemText.h"
#include "export/ViewerPage.h"

#ifdef _WIN32
#include "export/windows/WindowsApi.h"
#endif

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Besides its six markers, the template holds {{KELVANE_OTHER}}, an unclosed "{{KELVANE_ " and "{{
// }}". The expected output shows all three copied through unchanged.
constexpr std::string_view kTemplate =
    "<title>{{KELVANE_TITLE}}</title>[{{KELVANE_LANG}}|{{KELVANE_COLOUR}}|{{KELVANE_RECORD_LENGTH}}]"
    "{{KELVANE_RECORD_HEAD}}|{{KELVANE_RECORD}}{{KELVANE_OTHER}} {{KELVANE_ {{ }}";

const std::string kRecord = "(;GM[1]CA[Shift_JIS]\r\nPB[\x95\x5C]C[\"</script>\" & ]\r\n;B[pd])\r\n";

TEST(BoardPage, FillsItsMarkersAndLeavesTheRestAsItStands)
{
    // "(;)" is 3 bytes, so the length is 3 and the whole record fits in the first part as KDsp,
    // leaving KELVANE_RECORD empty.
    EXPECT_EQ(ComposeBoardPage(kTemplate, "game", "f8e0e0", "(;)", ViewerLanguage::English),
              "<title>game</title>[en|f8e0e0|3]KDsp|{{KELVANE_OTHER}} {{KELVANE_ {{ }}");
    // "f8e0e" has only five digits, so the colour becomes empty. Japanese gives ja.
    EXPECT_EQ(ComposeBoardPage(kTemplate, "", "f8e0e", "(;)", ViewerLanguage::Japanese),
              "<title></title>[ja||3]KDsp|{{KELVANE_OTHER}} {{KELVANE_ {{ }}");
    // An empty record gives length 0 and empty first and second parts.
    EXPECT_EQ(ComposeBoardPage(kTemplate, "", "", "", ViewerLanguage::English),
              "<title></title>[en||0]|{{KELVANE_OTHER}} {{KELVANE_ {{ }}");
}

TEST(BoardPage, Base64AsTheStandardHasIt)
{
    // These are standard base64 cases: one or two leftover bytes add "==" or "=". The last two
    // reach the alphabet's '/' and '+'.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\0\xFF\xFE"s, "AP/+"},
        {"\xFB\xEF\xBE"s, "++++"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Base64(bytes), text) << bytes;
}

TEST(BoardPage, ARecordWrittenInPiecesIsTheBase64OfItsTwoParts)
{
    // Longer than one piece of the writer and not a multiple of three, every byte value.
    std::string record;
    // This loop stops at 3 * 64 * 1024 * 2 + 2 = 393218 bytes, which leaves 2 over a multiple of
    // three. Because 7 and 256 share no factor, i * 7 % 256 takes every byte value.
    for (std::size_t i = 0; record.size() < 3 * 64 * 1024 * 2 + 2; ++i)
        record += static_cast<char>(i * 7 % 256);
    const std::size_t cut = RecordHeadLength(record);
    ASSERT_GT(cut, 0u);
    ASSERT_LE(cut, kRecordHeadBytes);
    // Each part is encoded on its own, so the page holds two separate base64 texts, and the first
    // may end in padding.
    EXPECT_EQ(ComposeBoardPage("{{KELVANE_RECORD_LENGTH}}|{{KELVANE_RECORD_HEAD}}|{{KELVANE_RECORD}}", "game", "",
                               record, ViewerLanguage::English),
              std::to_string(record.size()) + "|" + Base64(record.substr(0, cut)) + "|" + Base64(record.substr(cut)));
}

// Where the record's first part ends: where a character starts in any encoding a record
// may be in, never inside a character or after an escape that reaches across the cut.
TEST(BoardPage, TheFirstPartEndsWhereACharacterStarts)
{
    constexpr std::size_t limit = kRecordHeadBytes;
    // `bytes` placed at `at` among ASCII letters, the record going on well past the limit.
    const auto around = [](std::string_view bytes, std::size_t at) {
        // The record is `at` copies of 'a', then the bytes, then 1000 more 'a'. Since `at` is at
        // least limit - 3 in every case, the record always runs past the limit.
        return std::string(at, 'a') + std::string(bytes) + std::string(1000, 'a');
    };
    const struct {
        const char* what;
        std::string record;
        std::size_t cut;
    } cases[] = {
        {"an empty record, whole", "", 0},
        {"a short record, whole", "(;GM[1];B[pd])", 14},
        {"a record of exactly the first part's size, whole", std::string(limit, 'a'), limit},
        {"ASCII just past the limit", std::string(limit + 1, 'a'), limit},
        {"a UTF-8 character across the limit", around("\xE7\xA2\x81", limit - 1), limit - 2},
        {"a UTF-8 character ending at the limit, at an odd offset", around("\xE7\xA2\x81", limit - 3), limit - 4},
        {"a UTF-8 character just after the limit", around("\xE7\xA2\x81", limit), limit},
        {"a four-byte UTF-8 character across the limit", around("\xF0\x9F\x90\xA2", limit - 2), limit - 2},
        {"Shift-JIS whose second byte is a backslash, across the limit", around("\x95\x5C", limit - 1), limit - 2},
        {"Shift-JIS whose second byte is a backslash, before the limit", around("\x95\x5C\x5D", limit - 3), limit - 4},
        {"GB18030 of four bytes across the limit", around("\x81\x30\x81\x30", limit - 1), limit - 2},
        {"Big5 whose second byte is ASCII, across the limit", around("\xA4\x40", limit - 1), limit - 2},
        {"an SGF escape across the limit", around("\\]", limit - 1), limit - 2},
        {"an ISO-2022-JP escape across the limit", around("\x1B$B", limit - 1), limit - 2},
        {"ISO-2022-JP's escape whole before the limit", around("\x1B$B", limit - 3), limit},
        {"a UTF-16 surrogate pair across the limit", around("\x3D\xD8\x00\xDE"s, limit - 2), limit - 2},
        {"no place in the last half of the first part: the limit",
         std::string(limit / 2 - 2, 'a') +
             [] {
                 std::string kana;
                 while (kana.size() < kRecordHeadBytes)
                     kana += "\xE3\x81\x82"; // あ
                 return kana;
             }(),
         limit},
    };
    // Only a short record, or one exactly the limit's size, is taken whole. A cut away from the
    // limit lands just before the character or escape that crosses it, or earlier still. Where no
    // place is found in the first part's last half, the cut is the limit itself.
    for (const auto& c : cases)
        EXPECT_EQ(RecordHeadLength(c.record), c.cut) << c.what;
}

TEST(BoardPage, TheTitleIsEscapedUtf8)
{
    // &, <, >, " and ' become entities and the blank stays as it is.
    EXPECT_EQ(ComposeBoardPage("{{KELVANE_TITLE}}", "a&b<c>\"d'e f", "", "(;)", ViewerLanguage::English),
              "a&amp;b&lt;c&gt;&quot;d&#39;e f");
#ifdef _WIN32
    // On Windows, a title comes in the ANSI code page and is turned into UTF-8, so each check runs
    // only on the code page whose bytes it uses.
    if (GetACP() == 932) { // 碁 in Shift-JIS, a name typed on a Japanese system
        EXPECT_EQ(ComposeBoardPage("{{KELVANE_TITLE}}", "\x8C\xE9", "", "(;)", ViewerLanguage::English), "碁");
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(ComposeBoardPage("{{KELVANE_TITLE}}", "caf\xE9", "", "(;)", ViewerLanguage::English), "café");
    }
#else
    EXPECT_EQ(ComposeBoardPage("{{KELVANE_TITLE}}", "碁", "", "(;)", ViewerLanguage::English), "碁");
#endif
}

TEST(BoardPage, InvalidUtf8InANameBecomesReplacementCharacters)
{
#ifdef _WIN32
    GTEST_SKIP() << "names are in the ANSI code page here";
#else
    // Each byte of an invalid sequence becomes one U+FFFD, so a cut-off pair gives two and a
    // surrogate gives three. ASCII bytes stay, so the 0x5C in the first case comes out as a
    // backslash, and a valid four-byte sequence passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"a\x95\x5C"
         "b",
         "a\uFFFD\\b"},                                   // Shift-JIS bytes
        {"\xE7\xA2", "\uFFFD\uFFFD"},                     // a cut-off sequence
        {"\xC0\xAF", "\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xF0\x9F\x90\xA2", "\xF0\x9F\x90\xA2"},         // four bytes, valid
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(Utf8FromSystemText(name), title) << name;
#endif
}

TEST(BoardPage, OnlySixHexDigitsAreAColour)
{
    // Only exactly six hex digits pass, in either case. A '#', a trailing blank, a seventh digit,
    // the empty string and markup such as "><b>x are all refused.
    const std::pair<const char*, bool> cases[] = {
        {"f8e0e0", true},  {"F8E0E0", true},  {"09afAF", true},  {"f8e0e", false},   {"f8e0e00", false},
        {"#f8e0e", false}, {"f8e0e ", false}, {"g8e0e0", false}, {"\"><b>x", false}, {"", false},
    };
    for (const auto& [colour, valid] : cases)
        EXPECT_EQ(IsHexColour(colour), valid) << colour;
}

TEST(BoardPage, TheBuiltInTemplateHasEachMarkerOnceAndTheRecordsFirstPartBeforeItsScript)
{
    const std::string_view page = BoardPageTemplate();
    for (const char* marker : {"{{KELVANE_TITLE}}", "{{KELVANE_LANG}}", "{{KELVANE_COLOUR}}",
                               "{{KELVANE_RECORD_LENGTH}}", "{{KELVANE_RECORD_HEAD}}", "{{KELVANE_RECORD}}"}) {
        const std::size_t at = page.find(marker);
        ASSERT_NE(at, std::string_view::npos) << marker;
        EXPECT_EQ(page.find(marker, at + 1), std::string_view::npos) << marker;
    }
    std::size_t markers = 0;
    // Restarting the search at at + 1 counts every occurrence of the marker's prefix, so a stray
    // or misspelled marker raises the count above six.
    for (std::size_t at = page.find("{{KELVANE_"); at != std::string_view::npos; at = page.find("{{KELVANE_", at + 1))
        ++markers;
    EXPECT_EQ(markers, 6u) << "no other marker";
    EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
    // The script draws the first view from the first part while the browser reads the rest.
    const std::size_t script = page.find("<script>");
    ASSERT_NE(script, std::string_view::npos);
    EXPECT_LT(page.find("{{KELVANE_RECORD_HEAD}}"), script);
    EXPECT_GT(page.find("{{KELVANE_RECORD}}"), script);
}

// Every request carries kRecord, which is labelled Shift_JIS, holds a byte 0x5C and has a
// "</script>" in a comment, along with colour f8e0e0. The board page must still reproduce it
// exactly.
ExportRequest Request(std::string title, ViewerLanguage language = ViewerLanguage::English)
{
    return {kRecord, std::move(title), "f8e0e0", language};
}

TEST(MakeFiles, WritesTheBoardPageOnlyWhenItsFolderExists)
{
    for (ViewerLanguage language : {ViewerLanguage::English, ViewerLanguage::Japanese}) {
        ScratchFolder scratch;
        ScratchFolder::MakePageFolders();
        // HTML/Board does not exist yet, so this call must create neither the folder nor a board
        // page.
        MakeFiles(Request("game.sgf", language));
        EXPECT_FALSE(fs::exists("HTML/Board")) << "no board page unless asked for";

        fs::create_directory("HTML/Board");
        // The title "game.sgf" becomes the base name game for the SGF copy, the board page and its
        // path.
        EXPECT_EQ(MakeFiles(Request("game.sgf", language)), MakeFilesResult::Written);
        EXPECT_EQ(ReadBytes("HTML/Board/game.htm"),
                  ComposeBoardPage(BoardPageTemplate(), "game", "f8e0e0", kRecord, language));
        EXPECT_EQ(ReadBytes("SGF/game.sgf"), kRecord);
        EXPECT_TRUE(fs::exists("HTML/Board/index.htm")) << "the site's index follows";
        // Four files in all are expected: the applet page in the language's folder, the board
        // page, the index and its search data.
        EXPECT_EQ(FilesBelow("HTML"), 4) << "the applet page, the board page, the index and its search's data (what it "
                                            "read is kept once the record has been still a moment)";
    }
}

TEST(MakeFiles, ABoardPageThatCannotBeWrittenNamesItsPathAndKeepsTheOtherFiles)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    // A folder stands at the board page's path, so making that file must fail. The SGF copy and
    // applet page, written before it, are kept, and no temporaries remain.
    fs::create_directories("HTML/Board/game.htm"); // a folder where the page would go
    try {
        MakeFiles(Request("game"));
        ADD_FAILURE() << "no error";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.message(), CannotCreate("./HTML/Board/game.htm"));
    }
    EXPECT_EQ(ReadBytes("SGF/game.sgf"), kRecord);
    EXPECT_TRUE(fs::is_regular_file("HTML/TavlioEng/game.htm"));
    EXPECT_EQ(TemporariesBelow("."), 0);
}

TEST(MakeFiles, ABatchWritesTheBoardPagesToo)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    fs::create_directory("HTML/Board");
    {
        // Each MakeFiles call gets &batch. Commit runs after the last record, and TakeFailures
        // must then be empty. The files are read only after the batch has gone out of scope, and
        // no temporaries may remain.
        SaveBatch batch;
        for (const char* name : {"one", "two", "three"})
            MakeFiles(Request(name), &batch);
        batch.Commit();
        EXPECT_TRUE(batch.TakeFailures().empty());
    }
    for (const char* name : {"one", "two", "three"})
        EXPECT_EQ(ReadBytes("HTML/Board/"s + name + ".htm"),
                  ComposeBoardPage(BoardPageTemplate(), name, "f8e0e0", kRecord, ViewerLanguage::English));
    EXPECT_EQ(TemporariesBelow("."), 0);
}

} // namespace
