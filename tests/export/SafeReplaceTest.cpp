#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "export/FileErrors.h"
#include "export/SafeReplace.h"
#include "tests/support/ScratchFolder.h"
#include "export/TemporaryNames.h"

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

mode_t ModeOf(const char* path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path, &status), 0);
    return status.st_mode & 07777;
}

TEST(SafeReplace, NewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    ScratchFolder scratch;
    const mode_t previous = ::umask(027);
    SafeReplaceFile("./new.txt", "new");
    ::umask(previous);
    EXPECT_EQ(ModeOf("new.txt"), 0640u) << "0666 less the umask, not a temporary file's 0600";

    WriteBytes("kept.txt", "old");
    ::chmod("kept.txt", 0604);
    SafeReplaceFile("./kept.txt", "replaced");
    EXPECT_EQ(ReadBytes("kept.txt"), "replaced");
    EXPECT_EQ(ModeOf("kept.txt"), 0604u);
}

// A write cut short by a file-size limit: reported, the old file untouched, no temporary
// left. The limit needs a process of its own.
TEST(SafeReplace, ShortWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    ScratchFolder scratch;
    const std::string old = "(;GM[1];B[aa])";
    WriteBytes("game.sgf", old);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int status = 10;
        try {
            SafeReplaceFile("./game.sgf", std::string(1 << 20, 'x'));
        } catch (const StreamWriteError& e) {
            status = std::string(e.what()) == "ｽﾄﾘｰﾑへの書き込みｴﾗｰ" ? 0 : 11;
        } catch (...) {
            status = 12;
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no error, 11: another message, 12: another error";
    EXPECT_EQ(ReadBytes("game.sgf"), old);
    EXPECT_EQ(TemporariesBelow("."), 0);
}

// A record kept elsewhere through a symbolic link: the file it leads to gets the new
// record, the link stays a link, and no temporary is left in either folder.
TEST(SafeReplace, ReplacesTheFileALinkLeadsToAndKeepsTheLink)
{
    struct Case {
        const char* what;
        const char* link;   // what SGF/game.sgf points to
        const char* target; // where the record must land
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link into another folder", "../store/game.sgf", "store/game.sgf", true},
        {"link to a link", "../store/alias.sgf", "store/game.sgf", true},
        {"dangling link", "../store/new.sgf", "store/new.sgf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        fs::create_directories("SGF");
        fs::create_directories("store");
        WriteBytes("store/game.sgf", "old");
        fs::create_symlink("game.sgf", "store/alias.sgf");
        fs::create_symlink(c.link, "SGF/game.sgf");

        SafeReplaceFile("./SGF/game.sgf", "new");
        EXPECT_TRUE(fs::is_symlink("SGF/game.sgf"));
        EXPECT_EQ(fs::read_symlink("SGF/game.sgf"), c.link);
        EXPECT_EQ(ReadBytes(c.target), "new");
        EXPECT_EQ(ReadBytes("SGF/game.sgf"), "new");
        EXPECT_EQ(TemporariesBelow("."), 0);
        if (c.targetExists) {
            EXPECT_EQ(ModeOf(c.target), ModeOf("store/alias.sgf"));
        }
    }

    // An absolute link, and a loop of links, which is a creation error naming the path.
    ScratchFolder scratch;
    fs::create_directories("SGF");
    fs::create_symlink(fs::absolute("elsewhere.sgf"), "SGF/game.sgf");
    SafeReplaceFile("./SGF/game.sgf", "abs");
    EXPECT_EQ(ReadBytes("elsewhere.sgf"), "abs");
    fs::create_symlink("b.sgf", "SGF/a.sgf");
    fs::create_symlink("a.sgf", "SGF/b.sgf");
    try {
        SafeReplaceFile("./SGF/a.sgf", "loop");
        ADD_FAILURE() << "a loop of links was written through";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.path(), "./SGF/a.sgf");
    }
}

// The writability check must not open the old file for writing: a program watching it
// would see a write that never happened.
TEST(SafeReplace, DoesNotOpenTheOldFileForWriting)
{
    ScratchFolder scratch;
    WriteBytes("game.sgf", "old");
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(::inotify_add_watch(watcher, "game.sgf", IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE), 0);

    SafeReplaceFile("./game.sgf", "new");
    EXPECT_EQ(ReadBytes("game.sgf"), "new");
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watcher, events, sizeof events);
    std::uint32_t seen = 0; // the watch's own end (the old file is gone) is no access
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        seen |= event->mask & (IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_EQ(seen, 0u) << "the old file was opened or written";
    ::close(watcher);
}

// What killed runs left behind goes; what may still be in use, or is not ours, stays.
TEST(SafeReplace, RemovesOnlyStaleTemporariesOfItsOwn)
{
    ScratchFolder scratch;
    const auto aged = [](const char* name, int minutesAgo) {
        WriteBytes(name, "left behind");
        const timespec times[2] = {{::time(nullptr) - minutesAgo * 60, 0}, {::time(nullptr) - minutesAgo * 60, 0}};
        ::utimensat(AT_FDCWD, name, times, 0);
    };
    aged(".kelvane-0123456789ab.tmp", 60);             // a killed run's: removed
    aged(".kelvane-00000000cafe.tmp", 1);              // recent: a run may be writing it
    aged(".kelvane-0000000beef0.tmp", 60);             // old but locked: a run is still at it
    aged(".kelvane-notes.tmp", 60);                    // not of the pattern
    aged(".kelvane-0123456789AB.tmp", 60);             // not of the pattern either
    fs::create_directory(".kelvane-00000000d1d0.tmp"); // a folder
    const int held = ::open(".kelvane-0000000beef0.tmp", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    SafeReplaceFile("./game.sgf", "new");
    ::close(held);
    EXPECT_FALSE(fs::exists(".kelvane-0123456789ab.tmp"));
    for (const char* kept : {".kelvane-00000000cafe.tmp", ".kelvane-0000000beef0.tmp", ".kelvane-notes.tmp",
                             ".kelvane-0123456789AB.tmp", ".kelvane-00000000d1d0.tmp"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(IsTemporaryName(NewTemporaryName()));
}

#endif

} // namespace
