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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <glib.h>
#include <poll.h>
#include <xcb/xcb.h>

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

// A reply or an event from XCB, freed with it.
template <typename T> using Owned = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Owned<T> Own(T* p)
{
    return Owned<T>(p, &std::free);
}

// The read speaks XCB rather than Xlib: Xlib copies each reply out of XCB's buffer into
// one of its own, and a 10 MB record read over Xlib took twice as long as over XCB.
class OwnConnection {
public:
    // Reads over `connection`, which the caller opened and closes.
    OwnConnection(xcb_connection_t* connection, Clock::time_point deadline)
        : deadline_(deadline), connection_(connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        if (!screen)
            throw std::runtime_error("no screen");
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        const std::vector<xcb_atom_t> atoms = Intern({"CLIPBOARD", "TARGETS", "INCR", "KELVANE_CLIPBOARD"});
        clipboard_ = atoms[0];
        targets_ = atoms[1];
        incr_ = atoms[2];
        property_ = atoms[3];
    }
    ~OwnConnection()
    {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    Read ReadText()
    {
        const auto owner =
            Own(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
        if (!owner || owner->owner == XCB_NONE)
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
            const Answer outcome = Request(Intern({target})[0], answer);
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

    // The atoms of `names`, asked all at once.
    std::vector<xcb_atom_t> Intern(std::initializer_list<const char*> names)
    {
        std::vector<xcb_intern_atom_cookie_t> asked;
        for (const char* name : names)
            asked.push_back(xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
        std::vector<xcb_atom_t> atoms;
        for (const xcb_intern_atom_cookie_t cookie : asked) {
            const auto reply = Own(xcb_intern_atom_reply(connection_, cookie, nullptr));
            if (!reply)
                throw std::runtime_error("no atom");
            atoms.push_back(reply->atom);
        }
        return atoms;
    }

    // Waits for the next event that `wanted` accepts, until the deadline.
    template <typename Wanted> Owned<xcb_generic_event_t> Next(Wanted wanted)
    {
        xcb_flush(connection_);
        for (;;) {
            while (auto event = Own(xcb_poll_for_event(connection_))) {
                if (wanted(*event))
                    return event;
            }
            if (xcb_connection_has_error(connection_))
                return Own<xcb_generic_event_t>(nullptr);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (left <= 0)
                return Own<xcb_generic_event_t>(nullptr);
            pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
            if (::poll(&socket, 1, static_cast<int>(std::min<long long>(left, INT_MAX))) < 0 && errno != EINTR)
                return Own<xcb_generic_event_t>(nullptr);
        }
    }

    // The property's value, added to `bytes` and deleted as it is taken (which, in an
    // INCR transfer, asks the owner for the next piece); false when there is none. Each
    // piece goes straight from XCB's reply into the record: a big record is copied once.
    bool TakeProperty(std::string& bytes, xcb_atom_t& type)
    {
        const auto reply = Own(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr));
        if (!reply || reply->type == XCB_NONE)
            return false;
        type = reply->type;
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        if (reply->format != 32) {
            bytes.append(data, size);
            return true;
        }
        // 32-bit items are taken as longs, as the toolkit's own read hands them.
        for (std::size_t at = 0; at + 4 <= size; at += 4) {
            std::uint32_t item = 0;
            std::memcpy(&item, data + at, 4);
            const long value = item;
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        return true;
    }

    // A size that an owner's INCR answer could state wrongly (it is only a lower bound)
    // is not trusted beyond this: room past it is grown as the pieces come.
    static constexpr long kLargestRoomMadeAhead = 1L << 30;

    Answer Request(xcb_atom_t target, std::string& bytes)
    {
        bytes.clear();
        xcb_delete_property(connection_, window_, property_);
        xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        const auto notified = Next([&](const xcb_generic_event_t& e) {
            if ((e.response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
            return n.requestor == window_ && n.selection == clipboard_;
        });
        if (!notified)
            return Answer::NoAnswer;
        if (reinterpret_cast<const xcb_selection_notify_event_t&>(*notified).property == XCB_NONE)
            return Answer::NoData;
        xcb_atom_t type = XCB_NONE;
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
            const auto piece = Next([&](const xcb_generic_event_t& e) {
                if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto& n = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                return n.window == window_ && n.atom == property_ && n.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!piece)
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
        std::vector<xcb_get_atom_name_cookie_t> asked;
        for (std::size_t at = 0; at + sizeof(long) <= atoms.size(); at += sizeof(long)) {
            long value = 0;
            std::memcpy(&value, atoms.data() + at, sizeof(long));
            asked.push_back(xcb_get_atom_name(connection_, static_cast<xcb_atom_t>(value)));
        }
        std::vector<std::string> offered;
        for (const xcb_get_atom_name_cookie_t cookie : asked) {
            const auto reply = Own(xcb_get_atom_name_reply(connection_, cookie, nullptr));
            if (reply)
                offered.emplace_back(xcb_get_atom_name_name(reply.get()),
                                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
            else
                offered.emplace_back();
        }
        return offered;
    }

    Clock::time_point deadline_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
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
    // A program that ends without asking closes it as it ends.
    xcb_connection_t* connection = nullptr;
    ~Handover()
    {
        if (connection)
            xcb_disconnect(connection);
    }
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
    // Connected here, before the toolkit starts, not on the thread: a server slow to
    // accept (one resetting after its last client left) then holds up neither, and the
    // connection keeps the server from resetting while the toolkit connects.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    auto handover = std::make_shared<Handover>();
    handover->connection = connection;
    const auto deadline = Clock::now() + kOwnerTimeout;
    try {
        std::thread([handover, connection, deadline] {
            Read read;
            const auto started = Clock::now();
            try {
                OwnConnection own(connection, deadline);
                read = own.ReadText();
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
        xcb_disconnect(connection);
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
        xcb_disconnect(std::exchange(handover->connection, nullptr));
        const Read& read = handover->read;
        // Said as the window's own reads say it, and how long the window waited for it.
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        const double took = ms(read.took);
        const double waited = ms(Clock::now() - asked);
        switch (read.outcome) {
        case Outcome::Text:
            g_log("Kelvane", G_LOG_LEVEL_DEBUG,
                  "CLIPBOARD read: %zu bytes of text in %.1f ms, at start (waited %.1f ms)", read.text.size(), took,
                  waited);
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
        case Outcome::NotRead: break;
        }
    }
    return ReadText();
}

} // namespace Clipboard
