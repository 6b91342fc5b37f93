// The real program on a Wayland desktop of its own (on-own-compositor), driven as a user
// drives it: wl-copy owns the clipboard, wtype types, a virtual pointer clicks, sway asks
// the window to close, wl-paste reads what the program copied and grim takes a picture
// of the screen; the files are compared byte for byte. With G_MESSAGES_DEBUG=Kelvane the
// program says how each clipboard read ended and how long it took.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Shell.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The milliseconds that the `nth` (from 1) log line holding `part` gives after `before`.
double MillisecondsIn(const std::string& log, const std::string& part, int nth, const std::string& before)
{
    std::size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i)
        at = log.find(part, at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos)
        return -1;
    const auto number = log.find(before, at);
    return number == std::string::npos ? -1 : std::stod(log.substr(number + before.size()));
}

// The window fills the output (the compositor tiles it, without a border), so points of
// the window are points of the screen.
struct Point {
    int x, y;
};
constexpr Point kRecordBox{300, 140}, kMakeFiles{142 + 100, 326 + 19}, kReset{212 + 31, 280 + 11},
    kFileName{458 + 60, 296 + 13};

void Click(Point point)
{
    ASSERT_EQ(Shell(std::string(POINTER_CLICK) + " " + std::to_string(point.x) + " " + std::to_string(point.y)), 0);
}

// Keys as wtype takes them. Each wtype is a new keyboard with a keymap of its own, whose
// first key GTK may miss: a Shift pressed and released first takes that place.
void Keys(const std::string& keys)
{
    ASSERT_EQ(Shell("wtype -P Shift_L -p Shift_L -s 200 " + keys), 0);
    std::this_thread::sleep_for(200ms);
}

void Type(const std::string& text)
{
    Keys("-d 20 " + Quoted(text));
}

// Puts `bytes` on the clipboard, owned by wl-copy as another program would own it.
void Copy(const std::string& bytes)
{
    WriteBytes("copied", bytes);
    ASSERT_EQ(Shell("wl-copy <copied"), 0);
    ASSERT_TRUE(WaitUntil([] { return Shell("wl-paste -n 2>/dev/null | cmp -s - copied") == 0; }));
}

// Dark pixels in the record box, in a picture of the screen: its text.
int DarkPixelsInRecordBox()
{
    if (Shell("grim -t ppm screen.ppm") != 0)
        return -1;
    const std::string picture = ReadBytes("screen.ppm");
    int width = 0, height = 0, maximum = 0, header = 0;
    if (std::sscanf(picture.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) != 3 || maximum != 255)
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(header) + 1;
    int dark = 0;
    for (int y = 15; y < 270; ++y)
        for (int x = 20; x < 570; ++x) {
            const std::size_t at = pixels + 3 * (static_cast<std::size_t>(y) * width + x);
            if (at + 2 < picture.size() && static_cast<unsigned char>(picture[at]) < 100 &&
                static_cast<unsigned char>(picture[at + 1]) < 100 && static_cast<unsigned char>(picture[at + 2]) < 100)
                ++dark;
        }
    return dark;
}

// A pointer on the seat for as long as it lives, taken up by the program at its start.
class PointerOnTheSeat {
public:
    PointerOnTheSeat()
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(POINTER_CLICK, POINTER_CLICK, "hold", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(300ms);
    }
    ~PointerOnTheSeat()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    PointerOnTheSeat(const PointerOnTheSeat&) = delete;
    PointerOnTheSeat& operator=(const PointerOnTheSeat&) = delete;

private:
    pid_t pid_ = -1;
};

class Program {
public:
    enum Kind { WaylandProgram, XProgram };

    // An X program runs on the desktop's own X server, which takes programs of the
    // compositor's user only.
    explicit Program(Kind kind = WaylandProgram)
        : child_(KELVANE_BINARY, nullptr, [kind] {
              ChildProgram::LogTo("kelvane.log");
              if (kind == XProgram) {
                  ::setenv("DISPLAY", std::getenv("KELVANE_XWAYLAND_DISPLAY"), 1);
                  ::setenv("GDK_BACKEND", "x11", 1);
                  ::unsetenv("WAYLAND_DISPLAY");
                  if (::geteuid() == 0)
                      ::execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", KELVANE_BINARY,
                               static_cast<char*>(nullptr));
              }
          })
    {
    }

    std::string Log() const { return ReadBytes("kelvane.log"); }

    // The processor time the program has used so far, in seconds.
    double ProcessorSeconds() const
    {
        const std::string stat = ReadBytes("/proc/" + std::to_string(child_.Pid()) + "/stat");
        const auto fields = stat.rfind(')'); // after the name, which may hold blanks
        unsigned long user = 0, system = 0;
        if (fields == std::string::npos ||
            std::sscanf(stat.c_str() + fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                        &system) != 2)
            return -1;
        return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // Waits until the log holds `part` `count` times (up to 10 s); whether it does.
    bool WaitForLog(const std::string& part, int count) const
    {
        return WaitUntil([&] { return Count(Log(), part) >= count; });
    }

    bool WaitForWindow() const
    {
        return WaitUntil([] { return Shell("swaymsg -t get_tree | grep -q '\"name\": \" Kelvane\"'") == 0; });
    }

    // Asks the window to close, as the compositor does for the user; the exit status, or
    // -1 when the program did not end within 10 s.
    int CloseAndWait()
    {
        Shell("swaymsg '[title=\"^ Kelvane$\"] kill' >/dev/null");
        WaitUntil([&] { return child_.Ended(); });
        return child_.ExitStatus();
    }

private:
    ChildProgram child_;
};

constexpr const char* kText = "bytes of text";
constexpr const char* kNoAnswer = "no answer from the owner";

TEST(Wayland, TakesTheRecordAtStartOnResetAndPasteAndCopiesItBack)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    const std::string first =
        "(;GM[1]FF[4]CA[UTF-8]\r\nPB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a]C[\"a\" & <b> ]\n;B[pd]\r;W[dp])\r\n";
    Copy(first);

    // The record shows as soon as the compositor offers the clipboard to the new window.
    const PointerOnTheSeat pointer;
    Program kelvane;
    ASSERT_TRUE(kelvane.WaitForLog(kText, 1)) << kelvane.Log();
    EXPECT_EQ(Count(kelvane.Log(), kNoAnswer), 0) << kelvane.Log();
    EXPECT_TRUE(WaitUntil([] { return DarkPixelsInRecordBox() > 300; }, 5s)) << "no record to be seen in the box";

    // The focus timer has put the focus into the file name field (its tick is a second
    // after the start).
    std::this_thread::sleep_for(2s);
    Type("first");
    Click(kMakeFiles);
    EXPECT_TRUE(WaitUntil([] { return std::filesystem::exists("HTML/TavlioEng/first.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/first.sgf"), first);

    // Ctrl+V in the record box, over all of its text. (GTK's text fields under Wayland take
    // no named keys from wtype, Backspace included: the name gets more on its end.)
    const std::string pasted = "(;GM[1]\r\n;B[aa]\r\n;W[bb]C[\xe7\xa2\x81])";
    Copy(pasted);
    Click(kRecordBox);
    Keys("-M ctrl -k a -k v -m ctrl");
    ASSERT_TRUE(kelvane.WaitForLog(kText, 2)) << kelvane.Log();
    Click(kFileName);
    Type("_pasted");
    Click(kMakeFiles);
    EXPECT_TRUE(WaitUntil([] { return std::filesystem::exists("HTML/TavlioEng/first_pasted.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/first_pasted.sgf"), pasted);

    // Reset takes a new record and empties the name.
    const std::string second = "(;GM[1]C[caf\xc3\xa9 second]\n;B[qq])";
    Copy(second);
    Click(kReset);
    ASSERT_TRUE(kelvane.WaitForLog(kText, 3)) << kelvane.Log();
    Type("second");
    Click(kMakeFiles);
    EXPECT_TRUE(WaitUntil([] { return std::filesystem::exists("HTML/TavlioEng/second.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/second.sgf"), second);

    // Ctrl+C in the record box: another program reads the same bytes.
    Click(kRecordBox);
    Keys("-M ctrl -k a -k c -m ctrl");
    const auto start = Clock::now();
    EXPECT_EQ(Shell("wl-paste -n >pasted"), 0);
    const double pasteMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_EQ(ReadBytes("pasted"), second);

    // How long Reset's read took, beside wl-paste's whole run for a record of this size.
    const double resetMs = MillisecondsIn(kelvane.Log(), kText, 3, " in ");
    RecordProperty("reset_read_us", static_cast<int>(resetMs * 1000));
    RecordProperty("wl_paste_us", static_cast<int>(pasteMs * 1000));
    std::printf("Reset's read: %.1f ms; a whole wl-paste -n: %.1f ms (ratio %.3f)\n", resetMs, pasteMs,
                resetMs / pasteMs);
    EXPECT_EQ(Count(kelvane.Log(), kNoAnswer), 0) << kelvane.Log();
    EXPECT_EQ(kelvane.CloseAndWait(), 0);
}

// wl-copy, stopped once it owns the clipboard: a request for its text is never answered.
class HungOwner {
public:
    HungOwner()
    {
        WriteBytes("hung", "(;C[never])");
        pid_ = ::fork();
        if (pid_ == 0) {
            const int in = ::open("hung", O_RDONLY);
            ::dup2(in, STDIN_FILENO);
            ::execlp("wl-copy", "wl-copy", "--foreground", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        owns_ = WaitUntil([] { return Shell("wl-paste -n 2>/dev/null | cmp -s - hung") == 0; });
        ::kill(pid_, SIGSTOP);
    }
    ~HungOwner()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    HungOwner(const HungOwner&) = delete;
    HungOwner& operator=(const HungOwner&) = delete;
    bool Owns() const { return owns_; }

private:
    pid_t pid_ = -1;
    bool owns_ = false;
};

// An empty clipboard is an empty box at once; an owner that never answers is an empty
// box after the owner's time. Keys and a close request that come while Reset waits for it
// are handled after the wait.
TEST(Wayland, AnEmptyClipboardAndAnOwnerThatNeverAnswers)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    const PointerOnTheSeat pointer;
    Program kelvane;
    ASSERT_TRUE(kelvane.WaitForWindow());
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Count(kelvane.Log(), kNoAnswer), 0) << kelvane.Log();
    EXPECT_EQ(Count(kelvane.Log(), kText), 0) << kelvane.Log();

    {
        HungOwner owner;
        ASSERT_TRUE(owner.Owns());
        const double before = kelvane.ProcessorSeconds();
        Click(kReset);
        Type("late"); // keys that come while Reset waits
        ASSERT_TRUE(kelvane.WaitForLog(kNoAnswer, 1)) << kelvane.Log();
        const double waited = MillisecondsIn(kelvane.Log(), kNoAnswer, 1, " after ");
        const double used = kelvane.ProcessorSeconds() - before;
        RecordProperty("given_up_after_ms", static_cast<int>(waited));
        RecordProperty("processor_ms", static_cast<int>(used * 1000));
        // The wait sleeps: a hang detector far from a wait that spins, which takes all of
        // the owner's time at full speed.
        EXPECT_LT(used, 1.0) << "processor seconds used during a wait of " << waited << " ms";
    }

    // The keys were handled after Reset, which had put the focus into the emptied name
    // field: the name is "late". A record pasted into the box is written under it.
    const std::string pasted = "(;GM[1]C[typed during the wait])";
    Copy(pasted);
    Click(kRecordBox);
    Keys("-M ctrl -k a -k v -m ctrl");
    ASSERT_TRUE(kelvane.WaitForLog(kText, 1)) << kelvane.Log();
    Click(kMakeFiles);
    EXPECT_TRUE(WaitUntil([] { return std::filesystem::exists("HTML/TavlioEng/late.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/late.sgf"), pasted);

    // Once another program owns the clipboard, Reset takes its record.
    const std::string record = "(;GM[1]C[after the hung owner])";
    Copy(record);
    Click(kReset);
    ASSERT_TRUE(kelvane.WaitForLog(kText, 2)) << kelvane.Log();
    Type("after");
    Click(kMakeFiles);
    EXPECT_TRUE(WaitUntil([] { return std::filesystem::exists("HTML/TavlioEng/after.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/after.sgf"), record);

    // The close request comes while Reset waits: the program ends cleanly, after the wait.
    HungOwner owner;
    ASSERT_TRUE(owner.Owns());
    Click(kReset);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(kelvane.CloseAndWait(), 0) << kelvane.Log();
    EXPECT_EQ(Count(kelvane.Log(), kNoAnswer), 2) << kelvane.Log();
}

// As an X program on the desktop's own X server (GDK_BACKEND=x11): the compositor lets an
// X program read the clipboard only once one of its windows has the focus, and the record
// comes then, byte for byte.
TEST(Wayland, AsAnXProgramTheRecordComesWithTheFocus)
{
    ScratchFolder scratch;
    ScratchFolder::MakePageFolders();
    ASSERT_NE(std::getenv("KELVANE_XWAYLAND_DISPLAY"), nullptr);
    // The program may run as another user: it writes here all the same.
    Shell("chmod -R a+rwx .");
    const std::string record = "(;GM[1]C[an X program on a Wayland desktop]\r\n;B[dd]\n)";
    Copy(record);
    const PointerOnTheSeat pointer;
    Program kelvane(Program::XProgram);
    ASSERT_TRUE(kelvane.WaitForLog(std::to_string(record.size()) + " " + kText, 1)) << kelvane.Log();
    EXPECT_EQ(Count(kelvane.Log(), kNoAnswer), 0) << kelvane.Log();
    EXPECT_TRUE(WaitUntil([] { return DarkPixelsInRecordBox() > 300; }, 5s)) << "no record to be seen in the box";
    std::this_thread::sleep_for(2s); // past the focus timer's tick
    Type("x");
    Click(kMakeFiles);
    EXPECT_TRUE(WaitUntil([] { return std::filesystem::exists("HTML/TavlioEng/x.htm"); }));
    EXPECT_EQ(ReadBytes("SGF/x.sgf"), record);
    EXPECT_EQ(kelvane.CloseAndWait(), 0);
}

} // namespace
