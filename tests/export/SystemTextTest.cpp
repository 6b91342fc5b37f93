// Paths and the program's words in the system's 8-bit text. On Windows the answers
// depend on the ANSI code page the tests run in (1252 and 932 are both tried).
#include <string>

#include <gtest/gtest.h>

#include "export/SystemPath.h"
#include "export/SystemText.h"

#ifdef _WIN32
#include "export/windows/WindowsApi.h"
#endif

namespace {

unsigned CodePage()
{
#ifdef _WIN32
    return GetACP();
#else
    return 65001; // UTF-8
#endif
}

struct PathCase {
    const char* path;
    unsigned codePage; // 0: any
    const char* fileName;
    const char* folder;
};

TEST(SystemPath, SplitsAtTheLastSeparator)
{
    const PathCase cases[] = {
        {"kisei.sgf", 0, "kisei.sgf", "."},
        {"games/kisei.sgf", 0, "kisei.sgf", "games"},
        {"/kisei.sgf", 0, "kisei.sgf", "/"},
#ifdef _WIN32
        {"games\\kisei.sgf", 0, "kisei.sgf", "games"},
        {".\\SGF\\a/b.sgf", 0, "b.sgf", ".\\SGF\\a"},
        // 表 in Shift-JIS is 95 5C: its second byte is no separator on a Japanese system...
        {"games\\\x95\x5C.sgf", 932, "\x95\x5C.sgf", "games"},
        {"\x95\x5C\\\x83\x5C\x94\x5C.sgf", 932, "\x83\x5C\x94\x5C.sgf", "\x95\x5C"},
        // ...and is one on a Western one, where 95 is a character of its own.
        {"games\\\x95\x5C.sgf", 1252, ".sgf", "games\\\x95"},
#else
        {"games\\kisei.sgf", 0, "games\\kisei.sgf", "."},
#endif
    };
    for (const PathCase& c : cases) {
        if (c.codePage != 0 && c.codePage != CodePage())
            continue;
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNamePart(c.path), c.fileName);
        EXPECT_EQ(FolderPart(c.path), c.folder);
    }
}

TEST(SystemText, TheProgramsWordsAreInTheSystemsCodePage)
{
    const std::string words = SystemText("ﾌｧｲﾙ を作成できません");
    switch (CodePage()) {
    case 932:
        EXPECT_EQ(words, "\xCC\xA7\xB2\xD9 \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1");
        break;
    case 65001: EXPECT_EQ(words, "ﾌｧｲﾙ を作成できません"); break;
    default: EXPECT_EQ(words.size(), 13u) << "one byte a character, the missing ones as the default character";
    }
}

} // namespace
