// End-to-end runs of the built kelvane-export in a scratch folder.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Native.h"
#include "tests/support/RunExport.h"
#include "tests/support/ScratchFolder.h"
#include "export/ViewerPage.h"

namespace fs = std::filesystem;

namespace {

// The record mixes a CRLF with a bare LF and holds quotes, an ampersand and angle brackets, so any
// change to line ends or any escaping in the saved SGF copy makes the byte-for-byte comparisons
// fail.
const std::string kRecord = "(;GM[1]CA[UTF-8]\r\nC[\"q\" & <b>]\n;B[pd])";

// A record read from standard input is named by --name. The SGF copy must equal the input exactly,
// and the page must equal what ComposeViewerPage gives for the same title, colour and language;
// Japanese sends it to HTML/TavlioJpn.
TEST(ExportCommand, StandardInputWithAName)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    WriteBytes("record", kRecord);
    // Quoted keeps "kisei 7.sgf" as one argument despite the blank. The title expected below is
    // "kisei 7", so the text from the full stop on is dropped before the name is used.
    const Outcome run = RunExport("--name " + Quoted("kisei 7.sgf") + " --colour ffffff --language japanese < record");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes("SGF/kisei 7.sgf"), kRecord);
    EXPECT_EQ(ReadBytes("HTML/TavlioJpn/kisei 7.htm"),
              ComposeViewerPage("kisei 7", "ffffff", kRecord, ViewerLanguage::Japanese));
}

// With "-" and no --name the record is saved as NoTitle, and the page takes the defaults this
// comparison implies: colour f8e0e0 and English, so it lands in HTML/TavlioEng.
TEST(ExportCommand, StandardInputWithoutANameIsNoTitle)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    WriteBytes("record", kRecord);
    EXPECT_EQ(RunExport("- < record").exitCode, 0);
    EXPECT_EQ(ReadBytes("SGF/NoTitle.sgf"), kRecord);
    EXPECT_EQ(ReadBytes("HTML/TavlioEng/NoTitle.htm"),
              ComposeViewerPage("NoTitle", "f8e0e0", kRecord, ViewerLanguage::English));
}

// Three records go in one call: the first cannot be saved, the second is empty, the third is fine.
// Each failure gets its own line in argument order, and the third still gets its SGF copy and its
// page.
TEST(ExportCommand, FilesAreNamedAfterThemselvesAndAFailureDoesNotStopTheRest)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    fs::create_directories("games");
    WriteBytes("games/first.sgf", "(;B[aa])");
    WriteBytes("games/second.sgf", "(;B[bb])");
    WriteBytes("games/empty.sgf", "");
    fs::create_directories("SGF/first.sgf"); // the first record's file cannot be made

    const Outcome run = RunExport(NativePath("games/first.sgf games/empty.sgf games/second.sgf"));
    // Exit code 1 covers records that were read but not saved; the usage and read errors in the
    // tests below give 2 instead.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kelvane-export: " + CannotCreate("./SGF/first.sgf") + "\n" +
                           "kelvane-export: " + NativePath("games/empty.sgf") + " is empty, nothing written\n");
    EXPECT_EQ(ReadBytes("SGF/second.sgf"), "(;B[bb])");
    EXPECT_TRUE(fs::exists("HTML/TavlioEng/second.htm"));
    // Once the record's SGF file cannot be made, its page is not written either.
    EXPECT_FALSE(fs::exists("HTML/TavlioEng/first.htm"));
    // An empty input writes nothing, not even an empty record.
    EXPECT_FALSE(fs::exists("SGF/empty.sgf"));
}

TEST(ExportCommand, BadArgumentsAndUnreadableFilesExitWithTwo)
{
    struct Case {
        const char* arguments;
        const char* firstLineOfError;
    };
    // Every case runs in a fresh folder holding a.sgf, b.sgf and a folder named folder, so those
    // names exist. The last case redirects a directory into standard input and is built only off
    // Windows.
    const Case cases[] = {
        {"--name x a.sgf b.sgf", "kelvane-export: --name goes with a single record, not 2"},
        {"--language french", "kelvane-export: --language takes english or japanese, not french"},
        {"--colour", "kelvane-export: --colour needs a value"},
        {"--frobnicate", "kelvane-export: unknown option --frobnicate"},
        {"--index a.sgf", "kelvane-export: --index goes without a record"},
        {"--index --name x", "kelvane-export: --index goes without a record"},
        {"--find 19:0,0:x a.sgf", "kelvane-export: --find goes alone"},
        {"--find 19:0,0:xa",
         "kelvane-export: --find 19:0,0:xa: a point is x (black), o (white), . (empty) or - (any), not a"},
        {"missing.sgf", "kelvane-export: cannot read missing.sgf: No such file or directory"},
        {"folder", "kelvane-export: cannot read folder: Is a directory"},
#ifndef _WIN32
        {"- < folder", "kelvane-export: cannot read standard input: Is a directory"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ScratchFolder scratch;
        ScratchFolder::MakePageFolders();
        WriteBytes("a.sgf", "(;)");
        WriteBytes("b.sgf", "(;)");
        fs::create_directory("folder");
        const std::string arguments = c.arguments;
        // Cases that bring their own < redirection run as written; every other case gets kNoInput
        // appended.
        const Outcome run =
            RunExport(arguments.find('<') == std::string::npos ? arguments + " " + kNoInput : arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Only the first line of standard error is compared, so anything printed after it, such as
        // usage text, may change without breaking these cases.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLineOfError);
        // MakePageFolders does not create SGF, so SGF being absent shows the run stopped before
        // saving any record.
        EXPECT_FALSE(fs::exists("SGF")) << "nothing is written after a usage error";
    }
}

// A record that cannot be read is reported by name; the records after it still go through.
TEST(ExportCommand, UnreadableRecordsDoNotStopTheRest)
{
    // A folder and a missing file sit between two readable records. Each is reported as "cannot
    // read" with the system's reason, the run still ends with 2, and both readable records are
    // saved.
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    fs::create_directories("games/subfolder");
    WriteBytes("games/first.sgf", "(;B[aa])");
    WriteBytes("games/last.sgf", "(;B[bb])");

    const Outcome run = RunExport(NativePath("games/first.sgf games/subfolder games/missing.sgf games/last.sgf"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kelvane-export: cannot read " + NativePath("games/subfolder") + ": Is a directory\n" +
                           "kelvane-export: cannot read " + NativePath("games/missing.sgf") +
                           ": No such file or directory\n");
    EXPECT_EQ(ReadBytes("SGF/first.sgf"), "(;B[aa])");
    EXPECT_EQ(ReadBytes("SGF/last.sgf"), "(;B[bb])");
    EXPECT_FALSE(fs::exists("SGF/subfolder.sgf"));
}

#ifndef _WIN32
// A record too large for the memory there is: a message naming it and a failing exit
// status, never an abort, and the smaller records still go through.
TEST(ExportCommand, RunningOutOfMemoryIsReportedNotAnAbort)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    WriteBytes("small.sgf", "(;B[aa])");
    // 256 << 20 is 268435456 bytes (256 MiB), more than the 200 << 20 = 209715200-byte
    // address-space limit set below, so reading it cannot succeed. huge.sgf comes first to show
    // the later record is still handled.
    WriteBytes("huge.sgf", std::string(256 << 20, 'x'));

    // The second argument is put before the command. $((200 << 20)) is shell arithmetic, so the
    // shell works out the limit.
    const Outcome run = RunExport("huge.sgf small.sgf", "prlimit --as=$((200 << 20)) ");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err, "kelvane-export: cannot read huge.sgf: Cannot allocate memory\n");
    EXPECT_EQ(ReadBytes("SGF/small.sgf"), "(;B[aa])");
}
#endif

// A record named in the system's own text keeps its name, whatever bytes it is made of:
// on a Japanese Windows system the second byte of 表 and of ソ is a backslash.
TEST(ExportCommand, RecordsNamedInTheSystemsText)
{
#ifdef _WIN32
    const std::string name = GetACP() == 932 ? "\x95\x5C\x83\x5C" : "\xE8\xA1\xA8"; // 表ソ; or three letters
#else
    const std::string name = "表ソ";
#endif
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    WriteBytes(name + ".sgf", kRecord);
    // The page's expected title is the name exactly as given, so no byte of it, a backslash
    // included, is taken as a folder separator.
    const Outcome run = RunExport(Quoted(name + ".sgf"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes("SGF/" + name + ".sgf"), kRecord);
    EXPECT_EQ(ReadBytes("HTML/TavlioEng/" + name + ".htm"),
              ComposeViewerPage(name, "f8e0e0", kRecord, ViewerLanguage::English));
}

#ifdef _WIN32
// The shell leaves `*` and `?` to the program: kelvane-export expands them in a FILE's
// name part, in the system's code page, in the order of the names; a pattern that
// matches nothing is named, and the other FILEs still go through.
TEST(ExportCommand, WildcardsAreExpandedByTheProgram)
{
    const std::string hyo = GetACP() == 932 ? "\x95\x5C" : "\xE8"; // 表, its second byte a backslash
    struct Case {
        std::string arguments;
        std::vector<std::string> written; // SGF/NAME.sgf
        int exitCode;
        std::string err;
    };
    // The folder holds a.sgf, b.sgf, hyo1.sgf and notes.sgfx, plus c.sgf and hyo2.sgf in games.
    // "*.sgf" finds three and skips notes.sgfx, and matching ignores case. --name counts the
    // records after expansion, so "--name x *.sgf" fails with 3 while "--name x games\\c*" saves
    // one file as x.
    const Case cases[] = {
        {"*.sgf", {"a", "b", hyo + "1"}, 0, ""},
        {"games\\?.sgf", {"c"}, 0, ""},
        {"games\\" + hyo + "*", {hyo + "2"}, 0, ""},
        {hyo + "*.SGF", {hyo + "1"}, 0, ""},
        {"*.txt a.sgf", {"a"}, 2, "kelvane-export: no file matches *.txt\n"},
        {"nothing\\*.sgf", {}, 2, "kelvane-export: no file matches nothing\\*.sgf\n"},
        {"g*\\c.sgf", {}, 2, "kelvane-export: no file matches g*\\c.sgf\n"}, // only names are patterns
        {"--name x *.sgf", {}, 2, "kelvane-export: --name goes with a single record, not 3\n"},
        {"--name x games\\c*", {"x"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ScratchFolder scratch;
        ScratchFolder::MakePageFolders();
        fs::create_directory("games");
        for (const std::string& name : std::vector<std::string>{"a.sgf", "b.sgf", hyo + "1.sgf", "notes.sgfx",
                                                                "games\\c.sgf", "games\\" + hyo + "2.sgf"})
            WriteBytes(name, "(;C[" + name + "])");
        // hidden.sgf is missing from every expected list, so expansion skips hidden files.
        WriteBytes("hidden.sgf", "(;)");
        SetFileAttributesA("hidden.sgf", FILE_ATTRIBUTE_HIDDEN);

        const Outcome run = RunExport(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // When no error is expected, all of standard error must be empty. Otherwise only its first
        // line, newline included, is compared.
        EXPECT_EQ(run.err.substr(0, c.err.empty() ? std::string::npos : run.err.find('\n') + 1), c.err);
        std::vector<std::string> written; // the names as the system's 8-bit text
        WIN32_FIND_DATAA found{};
        // The ANSI find functions list the saved names in the same 8-bit text as hyo. Each name
        // loses its last four characters, ".sgf", and both lists are sorted because the listing
        // order is not fixed.
        if (HANDLE search = FindFirstFileA("SGF\\*.sgf", &found); search != INVALID_HANDLE_VALUE) {
            do
                written.push_back(std::string(found.cFileName).substr(0, std::strlen(found.cFileName) - 4));
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
        std::sort(written.begin(), written.end());
        std::vector<std::string> expected = c.written;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
    }
}
#endif

// The site's index: after a single record, once after a batch's last, and alone.
TEST(ExportCommand, TheIndexFollowsEveryRunAndCanBeWrittenAlone)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    fs::create_directories("HTML/Board");
    fs::create_directories("games");
    WriteBytes("games/first.sgf", "(;PB[First];B[aa])");
    WriteBytes("games/second.sgf", "(;PB[Second];B[bb])");
    // The lambda reads the index again on every call, so each check sees the file the latest run
    // left.
    const auto index = [] { return ReadBytes("HTML/Board/index.htm"); };

    EXPECT_EQ(RunExport(NativePath("games/first.sgf")).exitCode, 0);
    EXPECT_NE(index().find("\"First\""), std::string::npos);
    EXPECT_EQ(index().find("\"Second\""), std::string::npos);

    // A batch rewrites the index once, and its --language sets the index's lang to ja.
    EXPECT_EQ(RunExport(NativePath("games/first.sgf games/second.sgf") + " --language japanese").exitCode, 0);
    EXPECT_NE(index().find("\"Second\""), std::string::npos);
    EXPECT_NE(index().find("<html lang=\"ja\">"), std::string::npos);

    // After SGF/first.sgf is removed, --index alone rebuilds the index without First and back in
    // English. The index follows the records in SGF, not the earlier runs.
    fs::remove("SGF/first.sgf");
    const Outcome alone = RunExport("--index " + kNoInput);
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_EQ(alone.err, "");
    EXPECT_EQ(index().find("\"First\""), std::string::npos) << "a removed record leaves the index";
    EXPECT_NE(index().find("<html lang=\"en\">"), std::string::npos);

    // Without HTML/Board, --index still exits 0 but says no index was written.
    fs::remove_all("HTML/Board");
    const Outcome nowhere = RunExport("--index " + kNoInput);
    EXPECT_EQ(nowhere.exitCode, 0);
    EXPECT_EQ(nowhere.err, "kelvane-export: there is no folder ./HTML/Board, so no index was written\n");
}

// --find: the games of the site where a position stands, a line each, in the index's order.
TEST(ExportCommand, FindPrintsTheGamesWhereThePositionStands)
{
    ScratchFolder scratch;
    fs::create_directories("SGF");
    WriteBytes("SGF/b.sgf", "(;SZ[9];B[ee])(;SZ[9];B[ii];W[cc])");
    WriteBytes("SGF/a.sgf", "(;SZ[9];B[cc];W[gg])");
    WriteBytes("SGF/c.sgf", "(;SZ[19];B[cc])");
    // The position is a 3 by 3 corner of a 9 by 9 board with x at cc. a.sgf has black at cc in
    // game 1, move 1. b.sgf has white at cc in game 2, move 2, so with swap a white stone can
    // match x. c.sgf is 19 by 19 and is not listed.
    const Outcome run = RunExport("--find 9:0,0:.../.../..x:swap " + kNoInput);
    EXPECT_EQ(run.exitCode, 0);
    // a.sgf comes before b.sgf although it was written after it.
    EXPECT_EQ(run.out, "a.sgf\t1\t1\nb.sgf\t2\t2\n");
    EXPECT_FALSE(fs::exists("HTML")) << "--find writes nothing";
}

TEST(ExportCommand, HelpAndVersion)
{
    ScratchFolder scratch;
    // Only the start of each output is fixed, so the rest of the help and version text may change.
    const Outcome help = RunExport("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: kelvane-export")) << help.out;
    const Outcome version = RunExport("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("kelvane-export ")) << version.out;
}

} // namespace
