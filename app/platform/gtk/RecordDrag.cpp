#include "app/platform/gtk/RecordDrag.h"

#include <cstring>

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// In the order they are offered; a program dropping here takes the first of its own list
// that is one of these.
const wxDataFormat& Format(std::size_t index)
{
    static const wxDataFormat formats[] = {wxDataFormat("UTF8_STRING"), wxDataFormat("text/plain;charset=utf-8")};
    return formats[index];
}
constexpr std::size_t kFormats = 2;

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
        widget, "drag-failed",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkDragResult, gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return FALSE;
        }),
        &failed);
    RecordDragData data(bytes);
    wxDropSource source(data, &window);
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    g_signal_handler_disconnect(widget, handler);
    return failed || !wxIsDragResultOk(result) ? wxDragCancel : result;
}
