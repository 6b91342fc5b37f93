// GTK: wx asks for the centred position before the window is mapped, which most window
// managers follow. Some (openbox) place each new window themselves, from the size it
// has when mapped, and wx maps a frame before giving it its final size (it learns the
// size of the decorations only then); such a window ends up off centre. So once the
// window has its final size on screen it is centred again, by its outer frame, within
// the work area of its monitor: where it already is under the other window managers.
#include "WindowPlacement.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

struct Placement {
    wxTopLevelWindow* window;
    wxSize clientSize; // about the size the window is to have
    int eventsLeft = 20; // gives up on a window manager that never gets there
};

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data)
{
    auto* placement = static_cast<Placement*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    // Not the size asked for to the pixel: wx takes the decorations out of it.
    const bool finalSize = event->width * 2 >= placement->clientSize.x && event->height * 2 >= placement->clientSize.y;
    if (gdkWindow && gtk_widget_get_mapped(widget) && finalSize) {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdkWindow, &frame);
        const wxRect area = wxDisplay(placement->window).GetClientArea();
        gtk_window_move(GTK_WINDOW(widget), area.x + (area.width - frame.width) / 2,
                        area.y + (area.height - frame.height) / 2);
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
    g_signal_connect_data(window.m_widget, "configure-event", G_CALLBACK(OnConfigure), placement,
                          [](gpointer data, GClosure*) { delete static_cast<Placement*>(data); }, GConnectFlags{});
}
