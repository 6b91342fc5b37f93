// GTK: wx asks for the centred position before the window is mapped, which most window
// managers follow. Some (openbox) place each new window themselves, from the size it
// has when mapped, and wx maps a frame before giving it its final size (it learns the
// size of the decorations only then); such a window ends up off centre. So once the
// window has its final size on screen it is centred again, by its outer frame, within
// the work area of its monitor: where it already is under the other window managers.
#include "app/platform/WindowPlacement.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

// The widths of the frame the window manager put around the window (left, right, top,
// bottom), from its _NET_FRAME_EXTENTS; none when it says nothing.
GtkBorder FrameExtents(GdkWindow* window)
{
    GtkBorder border{};
    GdkAtom type = nullptr;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    if (gdk_property_get(window, gdk_atom_intern("_NET_FRAME_EXTENTS", FALSE), gdk_atom_intern("CARDINAL", FALSE), 0,
                         4 * sizeof(long), FALSE, &type, &format, &length, &data) &&
        data && format == 32 && length >= static_cast<gint>(4 * sizeof(long))) {
        const auto* values = reinterpret_cast<const long*>(data); // format 32 comes as longs
        border = {static_cast<gint16>(values[0]), static_cast<gint16>(values[1]), static_cast<gint16>(values[2]),
                  static_cast<gint16>(values[3])};
    }
    g_free(data);
    return border;
}

struct Placement {
    wxTopLevelWindow* window;
    wxSize clientSize;   // about the size the window is to have
    int eventsLeft = 20; // gives up on a window manager that never gets there
};

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data)
{
    auto* placement = static_cast<Placement*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    // Not the size asked for to the pixel: wx takes the decorations out of it.
    const bool finalSize = event->width * 2 >= placement->clientSize.x && event->height * 2 >= placement->clientSize.y;
    if (gdkWindow && gtk_widget_get_mapped(widget) && finalSize) {
        // The frame is centred. A move of a framed GTK window puts its inside at the
        // point plus twice the frame's offset under the window managers tried (openbox,
        // xfwm4; a plain GTK window asking to be centred lands there too), so the point
        // is the frame's corner less that offset.
        const GtkBorder frame = FrameExtents(gdkWindow);
        const int width = frame.left + event->width + frame.right, height = frame.top + event->height + frame.bottom;
        const wxRect area = wxDisplay(placement->window).GetClientArea();
        gtk_window_move(GTK_WINDOW(widget), area.x + (area.width - width) / 2 - frame.left,
                        area.y + (area.height - height) / 2 - frame.top);
    }
    if (finalSize || --placement->eventsLeft == 0)
        g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(OnConfigure), data);
    return FALSE;
}

} // namespace

void OpenCentred(wxTopLevelWindow& window)
{
    window.CentreOnScreen();
    auto* placement = new Placement{&window, window.GetClientSize()};
    g_signal_connect_data(
        window.m_widget, "configure-event", G_CALLBACK(OnConfigure), placement,
        [](gpointer data, GClosure*) { delete static_cast<Placement*>(data); }, GConnectFlags{});
}
