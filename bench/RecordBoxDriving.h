#pragma once
// What the record box benches share: a box on screen, keys as the X server sends them,
// waiting until the X server has drawn a step, and medians.
#include <algorithm>
#include <chrono>
#include <vector>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>

#include "app/recordbox/gtk/DrawnRecordBox.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A box of the window's size, on screen (a box not yet on screen draws nothing).
inline DrawnRecordBox* NewBox(wxWindow* parent)
{
    auto* box = new DrawnRecordBox(parent, wxPoint(15, 12), wxSize(565, 263), "Memo1");
    for (int i = 0; i < 20 && !box->IsShownOnScreen(); ++i)
        wxTheApp->Yield();
    wxTheApp->Yield();
    return box;
}

// Paints what waits to be painted, and waits until the X server has drawn it.
inline void Drawn(wxWindow* box)
{
    box->Update();
    gdk_display_sync(gdk_display_get_default());
}

// A key pressed or released in the box's window, as the toolkit gets it from the X server.
inline void Key(wxWindow* box, guint keyval, guint state, bool press)
{
    GdkDisplay* display = gdk_display_get_default();
    GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box->m_wxwindow)));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = state;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

inline void Stroke(wxWindow* box, guint keyval, guint state = 0)
{
    Key(box, keyval, state, true);
    Key(box, keyval, state, false);
}

} // namespace bench
