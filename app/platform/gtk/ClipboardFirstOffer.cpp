// The first offer of the clipboard on GTK: the clipboard's "owner-change" signal, which
// GTK gives for X's selection notices and for a Wayland compositor's new offer (sent when
// a window of the program gets the keyboard focus).
#include "app/platform/Clipboard.h"

#include <gtk/gtk.h>

namespace Clipboard {
namespace {

struct Awaited {
    std::function<void()> offered;
    GtkClipboard* clipboard = nullptr;
    gulong handler = 0;
    guint timer = 0;
};

void StopAwaiting(Awaited* awaited)
{
    g_signal_handler_disconnect(awaited->clipboard, awaited->handler);
    g_source_remove(awaited->timer);
}

gboolean RunOffered(gpointer user)
{
    auto* awaited = static_cast<Awaited*>(user);
    try {
        awaited->offered();
    } catch (...) {
        // Nothing may cross GLib's C code; the caller's function reports its own failures.
    }
    delete awaited;
    return G_SOURCE_REMOVE;
}

// The signal comes from the middle of the event handling, perhaps inside a clipboard
// wait: the caller's function runs afterwards, from the main loop.
void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer user)
{
    auto* awaited = static_cast<Awaited*>(user);
    StopAwaiting(awaited);
    g_idle_add(RunOffered, awaited);
}

gboolean OnTimeUp(gpointer user)
{
    auto* awaited = static_cast<Awaited*>(user);
    g_signal_handler_disconnect(awaited->clipboard, awaited->handler);
    delete awaited;
    return G_SOURCE_REMOVE;
}

} // namespace

void WhenFirstOffered(std::function<void()> offered, std::chrono::milliseconds within)
{
    auto* awaited = new Awaited{std::move(offered), gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)};
    awaited->handler = g_signal_connect(awaited->clipboard, "owner-change", G_CALLBACK(OnOwnerChange), awaited);
    awaited->timer = g_timeout_add(static_cast<guint>(within.count()), OnTimeUp, awaited);
}

} // namespace Clipboard
