// The clipboard read on a thread of its own while the window is built, under X.
//
// Reading a big record takes the X server and its owner longer than building the whole
// window (10 MB comes in INCR pieces, a round trip each), and GTK can read only once its
// main loop runs, after the window is built. So, when GTK is going to use X, a
// connection of its own is opened at start and a thread asks over it as Clipboard.cpp
// does: the formats the owner offers (TARGETS), then the first of UTF8_STRING,
// text/plain;charset=utf-8 and STRING among them (each asked in turn when the owner
// lists none), STRING's ISO-8859-1 turned into UTF-8, within the owner's time. Under
// Wayland, or where no connection or thread can be made, the window reads the
// clipboard itself, as before.
#include "app/platform/Clipboard.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <poll.h>

#include "app/platform/gtk/ClipboardText.h"

namespace Clipboard {

namespace {

using Clock = std::chrono::steady_clock;

enum class Outcome { Text, NoText, NoAnswer, NotRead };

struct Read {
    Outcome outcome = Outcome::NotRead;
    std::string text;
    Clock::duration took{};
};

// GTK's own choice of display backend: X when GDK_BACKEND asks for it first, or when it
// says nothing and no Wayland display is there to prefer (GTK connects to the one that
// WAYLAND_DISPLAY names, or without it to wayland-0 in the runtime folder).
bool GtkWillUseX()
{
    const char* display = g_getenv("DISPLAY");
    if (!display || !*display)
        return false;
    const char* backend = g_getenv("GDK_BACKEND");
    if (backend && *backend)
        return std::string_view(backend).substr(0, 3) == "x11";
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return false;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return true;
    gchar* socket = g_build_filename(runtime, "wayland-0", nullptr);
    const bool compositor = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return !compositor;
}

class OwnConnection {
public:
    // Reads over `display`, which the caller opened and closes.
    OwnConnection(Display* display, Clock::time_point deadline) : deadline_(deadline), display_(display)
    {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        const char* names[] = {"CLIPBOARD", "TARGETS", "INCR", "KELVANE_CLIPBOARD"};
        Atom atoms[4] = {};
        XInternAtoms(display_, const_cast<char**>(names), 4, False, atoms);
        clipboard_ = atoms[0];
        targets_ = atoms[1];
        incr_ = atoms[2];
        property_ = atoms[3];
    }
    ~OwnConnection()
    {
        XDestroyWindow(display_, window_);
        XFlush(display_);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    Read ReadText()
    {
        if (XGetSelectionOwner(display_, clipboard_) == None)
            return {Outcome::NoText, {}};
        std::string answer;
        const Answer listed = Request(targets_, answer);
        if (listed == Answer::NoAnswer)
            return {Outcome::NoAnswer, {}};
        std::vector<std::string> offered;
        if (listed == Answer::Data)
            offered = TargetNames(answer);
        for (const char* target : kTextTargets) {
            if (!offered.empty() && !Offers(offered, target))
                continue;
            const Answer outcome = Request(XInternAtom(display_, target, False), answer);
            if (outcome == Answer::NoData)
                continue;
            if (outcome == Answer::NoAnswer)
                return {Outcome::NoAnswer, {}};
            if (std::string_view(target) == "STRING")
                return {Outcome::Text, Latin1ToUtf8(answer)};
            return {Outcome::Text, std::move(answer)};
        }
        return {Outcome::NoText, {}};
    }

private:
    enum class Answer { Data, NoData, NoAnswer };

    // Waits for the next event that `wanted` accepts, until the deadline.
    template <typename Wanted> bool Next(XEvent& event, Wanted wanted)
    {
        for (;;) {
            while (XPending(display_)) {
                XNextEvent(display_, &event);
                if (wanted(event))
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            if (::poll(&connection, 1, static_cast<int>(std::min<long long>(left, INT_MAX))) < 0 && errno != EINTR)
                return false;
        }
    }

    // The property's value, added to `bytes` and deleted as it is taken (which, in an
    // INCR transfer, asks the owner for the next piece); false when there is none. Each
    // piece goes straight from Xlib's reply into the record: a big record is copied once.
    bool TakeProperty(std::string& bytes, Atom& type)
    {
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success)
            return false;
        const std::unique_ptr<unsigned char, int (*)(void*)> freed(data, XFree);
        if (type == None)
            return false;
        // Xlib hands 32-bit items as longs.
        const std::size_t itemSize = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        bytes.append(reinterpret_cast<const char*>(data), count * itemSize);
        return true;
    }

    // A size that an owner's INCR answer could state wrongly (it is only a lower bound)
    // is not trusted beyond this: room past it is grown as the pieces come.
    static constexpr long kLargestRoomMadeAhead = 1L << 30;

    Answer Request(Atom target, std::string& bytes)
    {
        bytes.clear();
        XDeleteProperty(display_, window_, property_);
        XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
        XEvent event{};
        if (!Next(event, [&](const XEvent& e) {
                return e.type == SelectionNotify && e.xselection.requestor == window_ &&
                       e.xselection.selection == clipboard_;
            }))
            return Answer::NoAnswer;
        if (event.xselection.property == None)
            return Answer::NoData;
        Atom type = None;
        if (!TakeProperty(bytes, type))
            return Answer::NoData;
        if (type != incr_)
            return Answer::Data;
        // INCR: the owner puts each piece in the property once the last is deleted, and
        // an empty piece last. Its first answer is at least the whole size: room for all
        // of it is made once, rather than grown (and copied) as the pieces come.
        if (bytes.size() >= sizeof(long)) {
            long atLeast = 0;
            std::memcpy(&atLeast, bytes.data(), sizeof(long));
            if (atLeast > 0 && atLeast <= kLargestRoomMadeAhead)
                bytes.reserve(static_cast<std::size_t>(atLeast));
        }
        bytes.clear();
        for (;;) {
            if (!Next(event, [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == window_ &&
                           e.xproperty.atom == property_ && e.xproperty.state == PropertyNewValue;
                }))
                return Answer::NoAnswer;
            const std::size_t before = bytes.size();
            if (!TakeProperty(bytes, type))
                continue;
            if (bytes.size() == before)
                return Answer::Data;
        }
    }

    std::vector<std::string> TargetNames(const std::string& atoms)
    {
        std::vector<Atom> list(atoms.size() / sizeof(long));
        for (std::size_t i = 0; i < list.size(); ++i) {
            long value = 0;
            std::memcpy(&value, atoms.data() + i * sizeof(long), sizeof(long));
            list[i] = static_cast<Atom>(value);
        }
        std::vector<char*> names(list.size(), nullptr);
        std::vector<std::string> offered;
        if (!list.empty() && XGetAtomNames(display_, list.data(), static_cast<int>(list.size()), names.data())) {
            for (char* name : names) {
                offered.emplace_back(name ? name : "");
                if (name)
                    XFree(name);
            }
        }
        return offered;
    }

    Clock::time_point deadline_;
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = None;
    Atom targets_ = None;
    Atom incr_ = None;
    Atom property_ = None;
};

// What the thread found, handed over once. The thread is never joined: a program that
// ends before it asks (a folder that cannot be opened) does not wait for an owner.
struct Handover {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    Read read;
    // Closed by whoever takes the answer, once the toolkit has connected too: a server
    // whose last client leaves starts afresh, and a toolkit connecting just then fails.
    Display* display = nullptr;
};

std::shared_ptr<Handover>& Started()
{
    static std::shared_ptr<Handover> started;
    return started;
}

} // namespace

void StartReadingEarly()
{
    if (Started() || !GtkWillUseX())
        return;
    // Connected here, before the toolkit starts, not on the thread: Xlib holds a lock of
    // the whole process while it connects, which GTK's start also takes, and a server slow
    // to accept (one resetting after its last client left) would then stop GTK's start
    // behind the thread. The rest of the read takes only this connection's own lock.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    auto handover = std::make_shared<Handover>();
    handover->display = display;
    const auto deadline = Clock::now() + kOwnerTimeout;
    try {
        std::thread([handover, display, deadline] {
            Read read;
            const auto started = Clock::now();
            try {
                OwnConnection connection(display, deadline);
                read = connection.ReadText();
            } catch (...) {
                read = {}; // not read: the window reads it itself
            }
            read.took = Clock::now() - started;
            const std::lock_guard lock(handover->mutex);
            handover->read = std::move(read);
            handover->finished = true;
            handover->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        XCloseDisplay(display);
        return; // no thread: the window reads the clipboard itself
    }
    Started() = std::move(handover);
}

std::optional<std::string> TextReadEarly()
{
    const std::shared_ptr<Handover> handover = std::exchange(Started(), nullptr);
    if (handover) {
        const auto asked = Clock::now();
        std::unique_lock lock(handover->mutex);
        handover->done.wait(lock, [&] { return handover->finished; });
        XCloseDisplay(std::exchange(handover->display, nullptr));
        const Read& read = handover->read;
        // Said as the window's own reads say it, and how long the window waited for it.
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        const double took = ms(read.took);
        const double waited = ms(Clock::now() - asked);
        switch (read.outcome) {
        case Outcome::Text:
            g_log("Kelvane", G_LOG_LEVEL_DEBUG, "CLIPBOARD read: %zu bytes of text in %.1f ms, at start (waited %.1f ms)",
                  read.text.size(), took, waited);
            return std::move(handover->read.text);
        case Outcome::NoText:
            g_log("Kelvane", G_LOG_LEVEL_DEBUG, "CLIPBOARD read: no text, in %.1f ms, at start (waited %.1f ms)", took,
                  waited);
            return std::nullopt;
        case Outcome::NoAnswer:
            g_log("Kelvane", G_LOG_LEVEL_DEBUG,
                  "CLIPBOARD read: no answer from the owner, given up after %.1f ms, at start (waited %.1f ms)", took,
                  waited);
            return std::nullopt;
        case Outcome::NotRead:
            break;
        }
    }
    return ReadText();
}

} // namespace Clipboard
