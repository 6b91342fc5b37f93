#include "app/recordbox/gtk/RecordDrag.h"

#include <chrono>
#include <cstring>
#include <optional>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <wx/window.h>

#include "app/platform/Clipboard.h"

namespace {

// In the order they are offered; a program dropping here takes the first of its own list
// that is one of these.
const wxDataFormat& Format(std::size_t index)
{
    static const wxDataFormat formats[] = {wxDataFormat("UTF8_STRING"), wxDataFormat("text/plain;charset=utf-8")};
    return formats[index];
}
constexpr std::size_t kFormats = 2;

using Clock = std::chrono::steady_clock;

// The drag DragBytes waits for.
struct Drag {
    GdkDragContext* context = nullptr;      // from its start on
    std::optional<Clock::time_point> quiet; // since when its button is up and the taker silent
};
Drag* current = nullptr;

// Whether a mouse button is held, as the X server sees it (the drag holds the pointer,
// so the window hears no release).
bool ButtonHeld()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkModifierType state = GdkModifierType(0);
    gdk_window_get_device_position(gdk_get_default_root_window(), pointer, nullptr, nullptr, &state);
    return state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK);
}

// Every tenth of a second while the drag lasts: once dropped, GTK waits for the taker to
// say the drop is over for minutes, holding the keyboard and the mouse all that time.
gboolean WatchDrop(gpointer data)
{
    Drag& drag = *static_cast<Drag*>(data);
    if (!drag.context || ButtonHeld())
        drag.quiet.reset();
    else if (!drag.quiet)
        drag.quiet = Clock::now();
    else if (Clock::now() - *drag.quiet >= Clipboard::kOwnerTimeout)
        gtk_drag_cancel(drag.context);
    return G_SOURCE_CONTINUE;
}

bool Offered(const wxDataFormat& format)
{
    for (std::size_t i = 0; i < kFormats; ++i)
        if (format == Format(i))
            return true;
    return false;
}

} // namespace

wxDataFormat RecordDragData::GetPreferredFormat(Direction) const
{
    return Format(0);
}

size_t RecordDragData::GetFormatCount(Direction) const
{
    return kFormats;
}

void RecordDragData::GetAllFormats(wxDataFormat* formats, Direction) const
{
    for (std::size_t i = 0; i < kFormats; ++i)
        formats[i] = Format(i);
}

size_t RecordDragData::GetDataSize(const wxDataFormat& format) const
{
    return Offered(format) ? bytes_.size() : 0;
}

bool RecordDragData::GetDataHere(const wxDataFormat& format, void* buffer) const
{
    if (!Offered(format))
        return false;
    std::memcpy(buffer, bytes_.data(), bytes_.size());
    return true;
}

bool RecordDragData::SetData(const wxDataFormat& format, size_t length, const void* buffer)
{
    if (!Offered(format))
        return false;
    bytes_.assign(static_cast<const char*>(buffer), length);
    return true;
}

wxDragResult DragBytes(wxWindow& window, const std::string& bytes)
{
    // wx reports the action last agreed on, even when the drop then failed (the taker
    // refused the data); GTK says so, and then nothing is to go.
    bool failed = false;
    GtkWidget* widget = window.GetHandle();
    if (window.m_wxwindow)
        widget = window.m_wxwindow;
    const gulong handler = g_signal_connect(
        widget, "drag-failed", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkDragResult, gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return FALSE;
        }),
        &failed);
    Drag drag;
    const gulong began = g_signal_connect(
        widget, "drag-begin",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gpointer d) { static_cast<Drag*>(d)->context = context; }),
        &drag);
    // The taker asking for the data is a sign of life: the wait starts again.
    const gulong asked = g_signal_connect(widget, "drag-data-get",
                                          G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData*, guint, guint,
                                                         gpointer d) { static_cast<Drag*>(d)->quiet.reset(); }),
                                          &drag);
    guint watch = 0;
#ifdef GDK_WINDOWING_X11
    // Under Wayland the compositor ends a drop its taker never finishes.
    if (GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget)))
        watch = g_timeout_add(100, WatchDrop, &drag);
#endif
    current = &drag;
    RecordDragData data(bytes);
    wxDropSource source(data, &window);
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    current = nullptr;
    if (watch)
        g_source_remove(watch);
    g_signal_handler_disconnect(widget, asked);
    g_signal_handler_disconnect(widget, began);
    g_signal_handler_disconnect(widget, handler);
    return failed || !wxIsDragResultOk(result) ? wxDragCancel : result;
}

void CancelDrag()
{
    if (current && current->context)
        gtk_drag_cancel(current->context);
}
