// The clipboard wait on GTK.
//
// Under X the owner's answer comes as events on the display's connection. Under Wayland
// the compositor hands the owner a pipe, and GTK reads the answer from that pipe with
// GIO's asynchronous reads, which run as sources of a GLib main context; only once the
// pipe is at its end does GTK announce the answer as an event. The main loop cannot be
// run to let those reads go on: its timers, idle handlers, drawing and the window's
// events would all run inside the waiting handler.
//
// So the wait has a main context of its own. A request is made with that context as the
// thread's default, and GIO attaches the reads it starts there; the wait runs only that
// context, with the display's connection and the deadline added to it, and takes GDK's
// events itself: those of the clipboard are passed on, every other one is kept and put
// back for the main loop, in order, once the wait is over. (wx's own clipboard wait,
// YieldFor with the clipboard's event category, holds back only GDK's events: it runs
// the main loop's timers, idle handlers and deferred deletions.)
#include "app/platform/gtk/ClipboardWait.h"

#include <algorithm>
#include <vector>

#include <glib-unix.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#include <wayland-client.h>
#endif

namespace Clipboard {
namespace {

GMainContext* WaitContext()
{
    static GMainContext* const context = g_main_context_new();
    return context;
}

// While it lives, what GIO starts on this thread is attached to the wait's context.
class InWaitContext {
public:
    InWaitContext() { g_main_context_push_thread_default(WaitContext()); }
    ~InWaitContext() { g_main_context_pop_thread_default(WaitContext()); }
    InWaitContext(const InWaitContext&) = delete;
    InWaitContext& operator=(const InWaitContext&) = delete;
};

bool IsClipboardTraffic(const GdkEvent* event)
{
    switch (event->type) {
    case GDK_SELECTION_REQUEST: // another program asks for what this one offers
    case GDK_SELECTION_NOTIFY:  // the answer
    case GDK_SELECTION_CLEAR:
    case GDK_OWNER_CHANGE:
    case GDK_PROPERTY_NOTIFY: // large answers come in pieces, announced this way (X)
        return true;
    default: return false;
    }
}

// The display's connection, read while the wait sleeps. A Wayland connection is read as
// libwayland asks of a program that polls it itself: prepared, polled, then read or the
// read cancelled; what was read is turned into GDK's events by gdk_display_get_event.
class Connection {
public:
    explicit Connection(GdkDisplay* display)
    {
#ifdef GDK_WINDOWING_X11
        if (GDK_IS_X11_DISPLAY(display)) {
            x11_ = gdk_x11_display_get_xdisplay(display);
            fd_ = ConnectionNumber(x11_);
        }
#endif
#ifdef GDK_WINDOWING_WAYLAND
        if (GDK_IS_WAYLAND_DISPLAY(display)) {
            wayland_ = gdk_wayland_display_get_wl_display(display);
            fd_ = wl_display_get_fd(wayland_);
        }
#endif
        (void)display;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const
    {
        return fd_;
    }

    // Whether the wait may sleep now: not while events already read are waiting to be
    // handled (they are handled first).
    bool ReadyToSleep()
    {
#ifdef GDK_WINDOWING_X11
        // Xlib may already have read the answer off the connection into its own queue
        // (flushing a request can do that), where a poll of the connection cannot see it.
        if (x11_ && XEventsQueued(x11_, QueuedAfterFlush) > 0)
            return false;
#endif
#ifdef GDK_WINDOWING_WAYLAND
        if (wayland_) {
            if (wl_display_prepare_read(wayland_) != 0) {
                wl_display_dispatch_pending(wayland_);
                return false;
            }
            wl_display_flush(wayland_);
            reading_ = true;
        }
#endif
        return true;
    }

    void Woken(bool readable)
    {
#ifdef GDK_WINDOWING_WAYLAND
        if (reading_) {
            if (readable)
                wl_display_read_events(wayland_);
            else
                wl_display_cancel_read(wayland_);
            reading_ = false;
        }
#endif
        (void)readable;
    }

private:
    int fd_ = -1;
#ifdef GDK_WINDOWING_X11
    Display* x11_ = nullptr;
#endif
#ifdef GDK_WINDOWING_WAYLAND
    wl_display* wayland_ = nullptr;
    bool reading_ = false;
#endif
};

gboolean NoteReadable(gint, GIOCondition, gpointer readable)
{
    *static_cast<bool*>(readable) = true;
    return G_SOURCE_CONTINUE;
}

gboolean JustWake(gpointer)
{
    return G_SOURCE_CONTINUE;
}

// Sleeps until the connection has something to read, a read of the wait's context has
// moved on, or `left` has passed; runs what of the wait's context is due.
void SleepOnce(Connection& connection, std::chrono::milliseconds left)
{
    GMainContext* context = WaitContext();
    bool readable = false;
    GSource* watch = nullptr;
    if (connection.Fd() >= 0) {
        watch = g_unix_fd_source_new(connection.Fd(), static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP));
        g_source_set_callback(watch, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(NoteReadable)),
                              &readable, nullptr);
        g_source_attach(watch, context);
    } else {
        left = std::min(left, std::chrono::milliseconds(5)); // other backends: look again shortly
    }
    GSource* timeout = g_timeout_source_new(static_cast<guint>(left.count()));
    g_source_set_callback(timeout, JustWake, nullptr, nullptr);
    g_source_attach(timeout, context);
    {
        // Attaching a watch wakes the context at once: it is run until something of it
        // (at the latest the timeout) has been dispatched.
        const InWaitContext own;
        while (!g_main_context_iteration(context, TRUE)) { }
    }
    g_source_destroy(timeout);
    g_source_unref(timeout);
    if (watch) {
        g_source_destroy(watch);
        g_source_unref(watch);
    }
    connection.Woken(readable);
}

int abandonedRequests = 0;
guint abandonedReader = 0;

gboolean ReadForAbandonedRequests(gpointer)
{
    {
        const InWaitContext own;
        while (g_main_context_iteration(WaitContext(), FALSE)) { }
    }
    if (abandonedRequests > 0)
        return G_SOURCE_CONTINUE;
    abandonedReader = 0;
    return G_SOURCE_REMOVE;
}

} // namespace

void StartRequest(const std::function<void()>& request)
{
    const InWaitContext own;
    request();
}

void WaitForClipboard(const std::function<bool()>& done, Clock::time_point deadline)
{
    GdkDisplay* display = gdk_display_get_default();
    Connection connection(display);
    std::vector<GdkEvent*> kept;
    for (;;) {
        while (GdkEvent* event = gdk_display_get_event(display)) {
            if (IsClipboardTraffic(event)) {
                gtk_main_do_event(event);
                gdk_event_free(event);
            } else {
                kept.push_back(event);
            }
        }
        if (done())
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        gdk_display_flush(display);
        if (connection.ReadyToSleep())
            SleepOnce(connection, left);
    }
    for (GdkEvent* event : kept) {
        gdk_display_put_event(display, event); // a copy goes back into GDK's queue
        gdk_event_free(event);
    }
}

void KeepReadingAbandonedRequest()
{
    ++abandonedRequests;
    if (abandonedReader == 0)
        abandonedReader = g_timeout_add(100, ReadForAbandonedRequests, nullptr);
}

void AbandonedRequestSettled()
{
    if (abandonedRequests > 0)
        --abandonedRequests;
}

} // namespace Clipboard
