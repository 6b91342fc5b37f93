// The board page: the template's four markers filled in, the record as base64, the
// title as escaped UTF-8, and MakeFiles writing the page only where the user asked.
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

constexpr std::string_view kTemplate =
    "<title>{{KELVANE_TITLE}}</title>[{{KELVANE_LANG}}|{{KELVANE_COLOUR}}]{{KELVANE_RECORD}}"
    "{{KELVANE_OTHER}} {{KELVANE_ {{ }}";

const std::string kRecord = "(;GM[1]CA[Shift_JIS]\r\nPB[\x95\x5C]C[\"</script>\" & ]\r\n;B[pd])\r\n";

TEST(BoardPage, FillsTheFourMarkersAndLeavesTheRestAsItStands)
{
    EXPECT_EQ(ComposeBoardPage(kTemplate, "game", "f8e0e0", "(;)", ViewerLanguage::English),
              "<title>game</title>[en|f8e0e0]KDsp{{KELVANE_OTHER}} {{KELVANE_ {{ }}");
    EXPECT_EQ(ComposeBoardPage(kTemplate, "", "f8e0e", "(;)", ViewerLanguage::Japanese),
              "<title></title>[ja|]KDsp{{KELVANE_OTHER}} {{KELVANE_ {{ }}");
}

TEST(BoardPage, Base64AsTheStandardHasIt)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\0\xFF\xFE"s, "AP/+"}, {"\xFB\xEF\xBE"s, "++++"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Base64(bytes), text) << bytes;
}

TEST(BoardPage, ARecordWrittenInPiecesIsTheWholeRecordsBase64)
{
    // Longer than one piece of the writer and not a multiple of three, every byte value.
    std::string record;
    for (std::size_t i = 0; record.size() < 3 * 64 * 1024 * 2 + 2; ++i)
        record += static_cast<char>(i * 7 % 256);
    EXPECT_EQ(ComposeBoardPage("{{KELVANE_RECORD}}", "game", "", record, ViewerLanguage::English), Base64(record));
}

TEST(BoardPage, TheTitleIsEscapedUtf8)
{
    EXPECT_EQ(ComposeBoardPage("{{KELVANE_TITLE}}", "a&b<c>\"d'e f", "", "(;)", ViewerLanguage::English),
              "a&amp;b&lt;c&gt;&quot;d&#39;e f");
#ifdef _WIN32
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
    const std::pair<std::string, std::string> cases[] = {
        {"a\x95\x5C" "b", "a\uFFFD\\b"},          // Shift-JIS bytes
        {"\xE7\xA2", "\uFFFD\uFFFD"},             // a cut-off sequence
        {"\xC0\xAF", "\uFFFD\uFFFD"},             // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},   // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xF0\x9F\x90\xA2", "\xF0\x9F\x90\xA2"}, // four bytes, valid
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(Utf8FromSystemText(name), title) << name;
#endif
}

TEST(BoardPage, OnlySixHexDigitsAreAColour)
{
    const std::pair<const char*, bool> cases[] = {
        {"f8e0e0", true}, {"F8E0E0", true}, {"09afAF", true}, {"f8e0e", false}, {"f8e0e00", false},
        {"#f8e0e", false}, {"f8e0e ", false}, {"g8e0e0", false}, {"\"><b>x", false}, {"", false},
    };
    for (const auto& [colour, valid] : cases)
        EXPECT_EQ(IsHexColour(colour), valid) << colour;
}

TEST(BoardPage, TheBuiltInTemplateHasEachMarkerOnce)
{
    const std::string_view page = BoardPageTemplate();
    for (const char* marker : {"{{KELVANE_TITLE}}", "{{KELVANE_LANG}}", "{{KELVANE_COLOUR}}", "{{KELVANE_RECORD}}"}) {
        const std::size_t at = page.find(marker);
        ASSERT_NE(at, std::string_view::npos) << marker;
        EXPECT_EQ(page.find(marker, at + 1), std::string_view::npos) << marker;
    }
    std::size_t markers = 0;
    for (std::size_t at = page.find("{{KELVANE_"); at != std::string_view::npos; at = page.find("{{KELVANE_", at + 1))
        ++markers;
    EXPECT_EQ(markers, 4u) << "no other marker";
    EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
}

ExportRequest Request(std::string title, ViewerLanguage language = ViewerLanguage::English)
{
    return {kRecord, std::move(title), "f8e0e0", language};
}

TEST(MakeFiles, WritesTheBoardPageOnlyWhenItsFolderExists)
{
    for (ViewerLanguage language : {ViewerLanguage::English, ViewerLanguage::Japanese}) {
        ScratchFolder scratch;
        ScratchFolder::MakePageFolders();
        MakeFiles(Request("game.sgf", language));
        EXPECT_FALSE(fs::exists("HTML/Board")) << "no board page unless asked for";

        fs::create_directory("HTML/Board");
        EXPECT_EQ(MakeFiles(Request("game.sgf", language)), MakeFilesResult::Written);
        EXPECT_EQ(ReadBytes("HTML/Board/game.htm"),
                  ComposeBoardPage(BoardPageTemplate(), "game", "f8e0e0", kRecord, language));
        EXPECT_EQ(ReadBytes("SGF/game.sgf"), kRecord);
        EXPECT_TRUE(fs::exists("HTML/Board/index.htm")) << "the site's index follows";
        EXPECT_EQ(FilesBelow("HTML"), 3) << "the applet page, the board page and the index (what it read is kept once the record has been still a moment)";
    }
}

TEST(MakeFiles, ABoardPageThatCannotBeWrittenNamesItsPathAndKeepsTheOtherFiles)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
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
