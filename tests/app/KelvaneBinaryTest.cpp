// The real program, driven as a user drives it: xclip owns the clipboard, xdotool
// clicks and types, and the files are compared byte for byte.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/ViewerPage.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/support/ChildProgram.h"

namespace {

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The first window whose name is exactly `name`, waiting for it to be mapped; with
// `pid`, only a window of that process (its _NET_WM_PID), so that a window of a program
// that has just ended, which the X server may not have taken down yet, is never taken.
std::string WaitForWindow(const std::string& name, pid_t pid = 0)
{
    const std::string ofProcess = pid > 0 ? " --pid " + std::to_string(pid) : "";
    std::string id;
    PumpUntil([&] {
        id = Output("xdotool search --onlyvisible" + ofProcess + " --name " + Quoted("^" + name + "$") +
                    " 2>/dev/null | head -n 1");
        return !id.empty();
    });
    return id;
}

// Clicks at a point given inside the window's client area.
void ClickAt(const std::string& window, int x, int y)
{
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
    const int left = std::stoi(geometry.substr(geometry.find("X=") + 2));
    const int top = std::stoi(geometry.substr(geometry.find("Y=") + 2));
    Shell("xdotool mousemove " + std::to_string(left + x) + " " + std::to_string(top + y) + " click 1");
}

// A D-Bus session bus of the test's own, on which the accessibility bus is started on
// demand: a program started on it shows its fields to a screen reader, and to the test,
// as on a desktop, and nothing reaches the user's own buses.
class SessionBus {
public:
    SessionBus()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "kelvane-bus-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return;
        runtime_ = folder;
        // It prints its address and its process, then goes on by itself.
        const std::string out = Output(Environment() +
                                       " dbus-daemon --session --fork --nopidfile --print-address=1 "
                                       "--print-pid=1 --address=unix:dir=" +
                                       Quoted(runtime_));
        const auto newline = out.find('\n');
        if (newline == std::string::npos)
            return;
        address_ = out.substr(0, newline);
        pid_ = std::atoi(out.c_str() + newline + 1);
    }
    ~SessionBus()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGTERM); // the accessibility bus it started ends with it
        // The buses take their sockets away as they end: what was taken from under one
        // removal is removed by the next.
        if (!runtime_.empty())
            PumpUntil([&] {
                std::error_code failed;
                std::filesystem::remove_all(runtime_, failed);
                return !failed;
            });
    }
    bool Running() const { return pid_ > 0; }
    // The environment of a program on this bus, as words for env: GTK's bridge to the
    // accessibility bus on, and that bus found through this session bus.
    std::string Environment() const
    {
        std::string words = "env -u NO_AT_BRIDGE -u GTK_A11Y -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR=" + Quoted(runtime_);
        if (!address_.empty())
            words += " DBUS_SESSION_BUS_ADDRESS=" + Quoted(address_);
        return words;
    }
    // The same, set in this process (a child about to start the program).
    void Enter() const
    {
        ::unsetenv("NO_AT_BRIDGE");
        ::unsetenv("GTK_A11Y");
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }

private:
    std::string runtime_, address_;
    pid_t pid_ = -1;
};

class Program {
public:
    // With `log`, what the program says of its clipboard reads goes into that file; with
    // `bus`, the program runs on that session bus, its fields seen as a screen reader sees them.
    explicit Program(const char* folder = nullptr, const char* log = nullptr, const SessionBus* bus = nullptr)
        : bus_(bus), child_(KELVANE_BINARY, folder, [=] {
              if (bus)
                  bus->Enter();
              if (log)
                  ChildProgram::LogTo(log);
          })
    {
    }
    // This program's window named `name`, once it is mapped (see WaitForWindow).
    std::string Window(const std::string& name) const { return WaitForWindow(name, child_.Pid()); }
    // Waits, for a program started on a bus, until the form's timer has moved the focus
    // into the file name field, which it does once, about a second after the start: a
    // click or a key that comes before would find the focus taken from under it. The
    // field counts as focused only in the active window, so `window` is made active.
    bool WaitForTheStartFocus(const std::string& window) const
    {
        Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
        return bus_ && Shell(bus_->Environment() + " " + DEBIAN_PYTHON3 + " " + WAIT_FOR_FOCUS + " " +
                             std::to_string(child_.Pid()) + " 'File Name'") == 0;
    }
    // Answers `dialog` with Return, as a user would, until the program ends; its exit
    // status (-1 if it did not end). A key that comes before the dialog has the focus
    // goes nowhere, so it is pressed again.
    int AnswerAndWait(const std::string& dialog)
    {
        return RepeatUntilEnded("xdotool windowfocus " + dialog + " 2>/dev/null; xdotool key Return", 5);
    }
    // Asks `window` to close, once, as a window manager would, and gives the exit status
    // (-1 if the program did not end). A mapped window takes a close request at any
    // time, so one request is enough: a lost one is a fault.
    int CloseAndWait(const std::string& window) { return RepeatUntilEnded(CloseCommand(window), 1); }
    // The same right after an error dialog was answered: a request that arrives while the
    // dialog is still being taken down finds the window disabled and is dropped, as it
    // would be from a user's click; nothing outside the program tells when that is over,
    // so an unanswered request is sent again.
    int CloseAfterDialogAndWait(const std::string& window) { return RepeatUntilEnded(CloseCommand(window), 5); }

private:
    // The helper waits until the X server has taken the request: a client that quits
    // right after sending can have its last requests dropped with its connection.
    static std::string CloseCommand(const std::string& window) { return std::string(X11_HELPER) + " close " + window; }

    // Runs `command` until the program ends, up to `attempts` times, each followed by a
    // wait of up to 20 s (a loaded machine can take seconds to end a program); the exit
    // status. A command that fails (a close request the X server refused) is a failure.
    int RepeatUntilEnded(const std::string& command, int attempts)
    {
        const auto wait = attempts == 1 ? std::chrono::seconds(20) : std::chrono::seconds(2);
        for (int attempt = 0; attempt < attempts && !child_.Ended(); ++attempt) {
            EXPECT_EQ(Shell(command), 0) << command;
            PumpUntil([&] { return child_.Ended(); }, wait);
        }
        return child_.ExitStatus();
    }

    const SessionBus* bus_ = nullptr;
    ChildProgram child_;
};

TEST(KelvaneBinary, MakesTheFilesFromTheClipboardAndShowsAFailure)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    const std::string record = "(;GM[1]FF[4]\r\nPB[\xe6\x9c\xac]C[\"a\" & <b>]\n;B[pd]\r;W[dp])\r\n";
    SetClipboard(record);

    SessionBus bus;
    ASSERT_TRUE(bus.Running()) << "no session bus";
    Program kelvane(nullptr, nullptr, &bus);
    const std::string window = kelvane.Window(" Kelvane");
    ASSERT_FALSE(window.empty()) << "no window";
    ASSERT_TRUE(kelvane.WaitForTheStartFocus(window)) << "the focus did not move to the file name field";

    ClickAt(window, 458 + 60, 296 + 13); // the file name field
    Shell("xdotool type --delay 20 kisei.sgf");
    ClickAt(window, 142 + 100, 326 + 19); // Make Files
    // Each file appears whole, by a rename, so the page's name is the sign both are done.
    ASSERT_TRUE(PumpUntil([] { return std::filesystem::exists("HTML/TavlioEng/kisei.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/kisei.sgf"), record);
    EXPECT_EQ(ReadBytes("HTML/TavlioEng/kisei.htm"),
              ComposeViewerPage("kisei", "f8e0e0", record, ViewerLanguage::English));

    // Without the page folder the run fails: one error dialog, closed with Return.
    std::filesystem::remove_all("HTML/TavlioEng");
    ClickAt(window, 142 + 100, 326 + 19);
    const std::string dialog = kelvane.Window("Kelvane");
    ASSERT_FALSE(dialog.empty()) << "no error dialog";
    EXPECT_EQ(ReadBytes("SGF/kisei.sgf"), record) << "the record file is written again, whole";
    Shell("xdotool windowfocus " + dialog + " 2>/dev/null; xdotool key Return");
    EXPECT_TRUE(PumpUntil([] { return Output("xdotool search --onlyvisible --name '^Kelvane$' 2>/dev/null").empty(); }))
        << "the dialog did not close";

    // Closing the window ends the program with status 0.
    EXPECT_EQ(kelvane.CloseAfterDialogAndWait(window), 0);
}

} // namespace

namespace {

// Editing the record in the box with real keys and the mouse, as a user does, changes
// only what was edited: the rest of the record keeps its bytes, a stray Shift-JIS byte
// is deleted by one Backspace, Return types CR LF, undo brings back a cut.
TEST(KelvaneBinary, EditsTheRecordWithKeysAndTheMouse)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    SetClipboard("(;GM[1]\n;B[pd]\x95)");

    SessionBus bus;
    ASSERT_TRUE(bus.Running()) << "no session bus";
    Program kelvane(nullptr, nullptr, &bus);
    const std::string window = kelvane.Window(" Kelvane");
    ASSERT_FALSE(window.empty()) << "no window";
    ASSERT_TRUE(kelvane.WaitForTheStartFocus(window)) << "the focus did not move to the file name field";

    ClickAt(window, 15 + 500, 12 + 30); // right of the second line's end
    Shell("xdotool key --delay 20 BackSpace BackSpace");
    Shell("xdotool type --delay 20 ';W[dp]C[\xe7\xa2\x81]'");
    Shell("xdotool key --delay 20 Return");
    Shell("xdotool type --delay 20 ')'");
    Shell("xdotool key --delay 20 ctrl+Home shift+End ctrl+x ctrl+z");

    ClickAt(window, 458 + 60, 296 + 13); // the file name field
    Shell("xdotool type --delay 20 edited");
    ClickAt(window, 142 + 100, 326 + 19); // Make Files
    ASSERT_TRUE(PumpUntil([] { return std::filesystem::exists("HTML/TavlioEng/edited.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/edited.sgf"), "(;GM[1]\n;B[pd];W[dp]C[\xe7\xa2\x81]\r\n)");
    EXPECT_EQ(kelvane.CloseAndWait(window), 0);
}

} // namespace

namespace {

// A clipboard owner that never answers: Reset waits for it, and a close request that
// comes meanwhile is handled after the wait, not inside it (where it once destroyed the
// window under the waiting handler).
TEST(KelvaneBinary, CloseDuringAClipboardWaitEndsCleanly)
{
    ScratchFolder scratch;
    FILE* owner = ::popen(X11_HELPER " hang-clipboard", "r");
    ASSERT_NE(owner, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, owner), nullptr);

    Program kelvane; // its first read gives up after the owner's time
    const std::string window = kelvane.Window(" Kelvane");
    ASSERT_FALSE(window.empty()) << "no window";
    ClickAt(window, 212 + 31, 280 + 11); // Reset: waits for the owner again
    EXPECT_EQ(kelvane.CloseAndWait(window), 0) << "the program did not end cleanly";

    ::kill(std::stoi(line), SIGTERM);
    ::pclose(owner);
}

// A close asked for while the record is dragged out of the box (held over nothing, or
// dropped on a program that takes the drop and never finishes it): the drag ends, and
// so does the program.
TEST(KelvaneBinary, CloseDuringADragEndsTheDragAndTheProgram)
{
    const struct {
        const char* name;
        bool dropped;
    } cases[] = {{"held over nothing", false}, {"dropped on a program that never finishes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        SetClipboard("(;B[pd];W[dp]C[move me];B[qq])");
        FILE* target = ::popen(X11_HELPER " hang-drop 1000 800 150 150", "r");
        ASSERT_NE(target, nullptr);
        char line[16] = {};
        ASSERT_NE(std::fgets(line, sizeof line, target), nullptr);

        Program kelvane;
        const std::string window = WaitForWindow(" Kelvane");
        ASSERT_FALSE(window.empty()) << "no window";
        ClickAt(window, 15 + 100, 12 + 8);
        Shell("xdotool key ctrl+a");
        const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
        const int left = std::stoi(geometry.substr(geometry.find("X=") + 2));
        const int top = std::stoi(geometry.substr(geometry.find("Y=") + 2));
        const auto at = [](int x, int y) {
            return " mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2";
        };
        Shell("xdotool" + at(left + 15 + 40, top + 12 + 8) + " mousedown 1 sleep 0.2" +
              at(left + 15 + 60, top + 12 + 10) +
              (c.dropped ? at(1060, 860) + at(1070, 870) + " mouseup 1" : at(5, 5) + at(8, 8)));
        EXPECT_EQ(kelvane.CloseAndWait(window), 0) << "the program did not end";
        Shell("xdotool mouseup 1");

        ::kill(std::stoi(line), SIGTERM);
        ::pclose(target);
    }
}

// With nobody owning the clipboard (a fresh session, or after the program that copied
// has quit) the answer comes at once: no start waits for the owner's time. Each start is
// closed by one request sent as soon as its window is mapped, a moment at which, on a
// loaded machine, a close that a quitting helper left to the X server was dropped now
// and then.
TEST(KelvaneBinary, StartsWithoutWaitingWhenNobodyOwnsTheClipboard)
{
    ScratchFolder scratch;
    ASSERT_NE(Shell("xclip -selection clipboard -o >/dev/null 2>&1"), 0) << "the clipboard has an owner";
    int reads = 0, deadlineHits = 0;
    for (int start = 0; start < 20; ++start) {
        Program kelvane(nullptr, "start.log");
        const std::string window = kelvane.Window(" Kelvane");
        ASSERT_FALSE(window.empty()) << "no window";
        ASSERT_EQ(kelvane.CloseAndWait(window), 0);
        const std::string log = ReadBytes("start.log");
        reads += log.find("CLIPBOARD read:") != std::string::npos;
        deadlineHits += log.find("no answer from the owner") != std::string::npos;
    }
    RecordProperty("deadline_hits", deadlineHits);
    EXPECT_EQ(reads, 20) << "a start without its clipboard read";
    EXPECT_EQ(deadlineHits, 0) << "starts that waited for the owner's time, out of 20";
}

// Opens centred whatever the window manager: some place new windows themselves.
TEST(KelvaneBinary, OpensCentredUnderWindowManagers)
{
    ScratchFolder scratch;
    // xfwm4 reads its settings over D-Bus: from a session bus that this test owns and ends,
    // so that neither that bus nor an accessibility bus started from it outlives the test.
    const SessionBus bus;
    ASSERT_TRUE(bus.Running()) << "no session bus";
    for (const std::string& manager :
         {std::string("openbox"), bus.Environment() + " NO_AT_BRIDGE=1 xfwm4 --compositor=off"}) {
        SCOPED_TRACE(manager);
        Shell("exec " + manager + " >/dev/null 2>&1 & echo $! >wm.pid");
        // Running once its check window (named on the root window) exists.
        ASSERT_TRUE(PumpUntil([] {
            return Shell("id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') && "
                         "xprop -id \"$id\" _NET_WM_NAME >/dev/null 2>&1") == 0;
        })) << "the window manager did not start";

        Program kelvane;
        const std::string window = kelvane.Window(" Kelvane");
        ASSERT_FALSE(window.empty()) << "no window";
        // The centre of the window with its frame, on a screen of 1280x1024.
        int centreX = 0, centreY = 0;
        const bool centred = PumpUntil(
            [&] {
                const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
                const auto value = [&](const char* key) {
                    return std::stoi(geometry.substr(geometry.find(key) + std::string(key).size()));
                };
                int left = 0, right = 0, top = 0, bottom = 0;
                const std::string extents = Output("xprop -id " + window + " _NET_FRAME_EXTENTS");
                std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top,
                            &bottom);
                centreX = value("X=") - left + (left + value("WIDTH=") + right) / 2;
                centreY = value("Y=") - top + (top + value("HEIGHT=") + bottom) / 2;
                return std::abs(centreX - 640) <= 4 && std::abs(centreY - 512) <= 4;
            },
            std::chrono::seconds(5));
        EXPECT_TRUE(centred) << "the window's centre is at " << centreX << "," << centreY;
        EXPECT_EQ(kelvane.CloseAndWait(window), 0);
        Shell("pid=$(cat wm.pid); kill $pid; while kill -0 $pid 2>/dev/null; do sleep 0.05; done");
    }
}

// Started on a folder it works there; a folder it cannot enter is an error, shown.
TEST(KelvaneBinary, WorksInTheFolderItIsGiven)
{
    ScratchFolder scratch;
    std::filesystem::create_directories("site/HTML/TavlioEng");
    SetClipboard("(;B[aa])");
    Program kelvane("site");
    const std::string window = kelvane.Window(" Kelvane");
    ASSERT_FALSE(window.empty()) << "no window";
    ClickAt(window, 142 + 100, 326 + 19); // Make Files: NoTitle
    EXPECT_TRUE(PumpUntil([] { return std::filesystem::exists("site/HTML/TavlioEng/NoTitle.htm"); }));
    EXPECT_EQ(ReadBytes("site/SGF/NoTitle.sgf"), "(;B[aa])");
    EXPECT_EQ(kelvane.CloseAndWait(window), 0);

    Program lost("no-such-folder");
    const std::string dialog = lost.Window("Kelvane");
    ASSERT_FALSE(dialog.empty()) << "no error dialog";
    EXPECT_EQ(lost.AnswerAndWait(dialog), 1);
}

TEST(KelvaneBinary, WithoutADisplaySaysWhyAndFails)
{
    ScratchFolder scratch;
    const int status = Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + KELVANE_BINARY + "' 2>err");
    EXPECT_NE(status, 0);
    EXPECT_NE(ReadBytes("err").find("DISPLAY"), std::string::npos) << ReadBytes("err");
}

} // namespace
