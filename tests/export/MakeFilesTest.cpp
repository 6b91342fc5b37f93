/*
 * Checks MakeFiles end to end, each case in a fresh ScratchFolder, reading the results back by
 * relative paths. A request with a record writes it into SGF and writes a viewer page into the
 * page folder of the chosen language. A request with an empty record is skipped without creating
 * anything. The failure table shows the order of the steps: the record file is written first and
 * the page after it, and any failure throws FileCreateError, writes no page and leaves no
 * temporary file.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "export/FileErrors.h"
#include "export/MakeFiles.h"
#include "tests/support/Native.h"
#include "tests/support/ScratchFolder.h"
#include "export/ViewerPage.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Mixes CR LF breaks, non-ASCII bytes and the quote, ampersand and angle bracket a page must
// escape, so both the copied record and the composed page are exercised on them.
const std::string kRecord = "(;GM[1]FF[4]CA[Shift_JIS]\r\nPB[\x95\x5C]C[\"quoted\" & <b>]\r\n;B[pd];W[dp])\r\n";

// Every request uses the same background colour, so the expected pages below can be built with
// "f8e0e0".
ExportRequest Request(std::string record, std::string title, ViewerLanguage language = ViewerLanguage::English)
{
    return {std::move(record), std::move(title), "f8e0e0", language};
}

// An empty record returns Skipped before any folder is made, which is why the scratch folder is
// still empty afterwards.
TEST(MakeFiles, EmptyRecordTouchesNothing)
{
    ScratchFolder scratch;
    EXPECT_EQ(MakeFiles(Request("", "game")), MakeFilesResult::Skipped);
    EXPECT_TRUE(fs::is_empty(scratch.path())) << "not even the record folder is made";
}

TEST(MakeFiles, WritesTheRecordByteForByteAndThePageOfTheChosenLanguage)
{
    for (ViewerLanguage language : {ViewerLanguage::English, ViewerLanguage::Japanese}) {
        ScratchFolder scratch;
        ScratchFolder::MakePageFolders();
        // The s suffix keeps everything after the embedded NUL; a plain literal would stop the
        // string at the NUL byte.
        const std::string record = kRecord + "\n\r trailing blank \0 NUL"s;

        EXPECT_EQ(MakeFiles(Request(record, "my game.sgf", language)), MakeFilesResult::Written);

        // The title "my game.sgf" gives "my game.htm" for the page and "my game.sgf" for the
        // record, so the extension is replaced and never doubled.
        const fs::path page =
            language == ViewerLanguage::English ? "HTML/TavlioEng/my game.htm" : "HTML/TavlioJpn/my game.htm";
        const fs::path otherPage = language == ViewerLanguage::English ? "HTML/TavlioJpn" : "HTML/TavlioEng";
        EXPECT_EQ(ReadBytes("SGF/my game.sgf"), record);
        // The page's title is the base name without ".sgf", composed from the same record bytes
        // that were written.
        EXPECT_EQ(ReadBytes(page), ComposeViewerPage("my game", "f8e0e0", record, language));
        EXPECT_TRUE(fs::is_empty(otherPage));
        EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1)
            << "nothing but the record file in the record folder";
    }
}

// An empty title becomes NoTitle in both file names and in the page's TITLE.
TEST(MakeFiles, EmptyTitleGivesNoTitle)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    MakeFiles(Request(kRecord, ""));
    EXPECT_EQ(ReadBytes("SGF/NoTitle.sgf"), kRecord);
    EXPECT_NE(ReadBytes("HTML/TavlioEng/NoTitle.htm").find("<TITLE>NoTitle</TITLE>"), std::string::npos);
}

// A 100000-byte first run followed by "(;)" would leave old bytes behind if the files were
// rewritten in place instead of replaced whole.
TEST(MakeFiles, SecondRunReplacesBothFiles)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    MakeFiles(Request(std::string(100000, 'x'), "game"));
    MakeFiles(Request("(;)", "game"));
    EXPECT_EQ(ReadBytes("SGF/game.sgf"), "(;)");
    EXPECT_EQ(ReadBytes("HTML/TavlioEng/game.htm"),
              ComposeViewerPage("game", "f8e0e0", "(;)", ViewerLanguage::English));
}

struct FailureCase {
    const char* what;
    std::function<void()> arrange;
    std::string title;
    ViewerLanguage language;
    std::string message;
    // Whether SGF/game.sgf is a regular file afterwards; only a failure at the page step leaves
    // the record written.
    bool recordFileWritten;
};

TEST(MakeFiles, EachFailureEndsTheRunAtItsStepWithItsMessage)
{
    // The one-argument CannotCreate names the full path; the two-argument form, folder and name,
    // is expected where the title itself makes the name unusable.
    const FailureCase cases[] = {
        {"missing Japanese page folder", [] { fs::create_directories("HTML/TavlioEng"); }, "game",
         ViewerLanguage::Japanese, CannotCreate("./HTML/TavlioJpn/game.htm"), true},
        {"record folder is a plain file",
         [] {
             ScratchFolder::MakePageFolders();
             WriteBytes("SGF", "x");
         },
         "game", ViewerLanguage::English, CannotCreate("./SGF/game.sgf"), false},
        {"record file name is a folder",
         [] {
             ScratchFolder::MakePageFolders();
             fs::create_directories("SGF/game.sgf");
         },
         "game", ViewerLanguage::English, CannotCreate("./SGF/game.sgf"), false},
        {"name reaching into a missing folder", [] { ScratchFolder::MakePageFolders(); }, "nowhere/game",
         ViewerLanguage::English, CannotCreate("./SGF/", "nowhere/game.sgf"), false},
        {"name longer than a file name can be", [] { ScratchFolder::MakePageFolders(); }, std::string(300, 'n'),
         ViewerLanguage::English, CannotCreate("./SGF/", std::string(300, 'n') + ".sgf"), false},
        {"name holding a NUL byte", [] { ScratchFolder::MakePageFolders(); }, "a\0b"s, ViewerLanguage::English,
         CannotCreate("./SGF/", "a\0b.sgf"s), false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        c.arrange();
        try {
            MakeFiles(Request(kRecord, c.title, c.language));
            ADD_FAILURE() << "no error";
        } catch (const FileCreateError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The case where the record file is the folder "SGF/game.sgf" expects false here, because
        // that path is a directory and not a regular file.
        EXPECT_EQ(fs::is_regular_file("SGF/game.sgf"), c.recordFileWritten);
        EXPECT_EQ(FilesBelow("HTML"), 0) << "no page is written";
        // A failed step must not leave its temporary file anywhere below the scratch folder.
        EXPECT_EQ(TemporariesBelow("."), 0);
    }
}

} // namespace
