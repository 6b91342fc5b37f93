#pragma once

// The record box in a real window on the test's own display, with what its tests do to
// it: keys as the toolkit hands them, the pointer through the X server (xdotool), what the
// screen shows, and its menu as it opens.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "tests/app/WindowTestSupport.h"

class RecordBoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "record box", wxPoint(40, 40), wxSize(600, 320));
        box = new DrawnRecordBox(frame, wxPoint(15, 12), wxSize(565, 263), "Memo1");
        frame->Show();
        ASSERT_TRUE(PumpUntil([this] { return gtk_widget_get_mapped(box->m_wxwindow); }));
        Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump();
    }

    void Key(int code, int modifiers = wxMOD_NONE, wxEventType type = wxEVT_KEY_DOWN)
    {
        SendKey(box, code, modifiers, type);
    }

    // Where a widget of the box lies on the screen.
    static GdkRectangle OnScreen(GtkWidget* widget)
    {
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        GtkWidget* top = gtk_widget_get_toplevel(widget);
        int x = 0, y = 0, originX = 0, originY = 0;
        gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        return GdkRectangle{originX + x, originY + y, allocation.width, allocation.height};
    }

    // What the X server shows in `area`.
    static std::vector<guchar> Screen(const GdkRectangle& area)
    {
        GdkPixbuf* picture =
            gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width, area.height);
        std::vector<guchar> pixels;
        const int stride = gdk_pixbuf_get_rowstride(picture), channels = gdk_pixbuf_get_n_channels(picture);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width * channels; ++x)
                pixels.push_back(gdk_pixbuf_get_pixels(picture)[y * stride + x]);
        g_object_unref(picture);
        return pixels;
    }

    // Moves the pointer to `x`, `y` of a widget and does `then` (xdotool's words: "click 1",
    // "mousedown 1"), through the X server.
    static void Pointer(GtkWidget* widget, int x, int y, const std::string& then = "")
    {
        const GdkRectangle at = OnScreen(widget);
        ASSERT_EQ(ShellWhilePumping("xdotool mousemove " + std::to_string(at.x + x) + " " + std::to_string(at.y + y) +
                                    " " + then),
                  0);
        Pump();
    }
    static void Click(GtkWidget* widget, int x, int y) { Pointer(widget, x, y, "click 1"); }

    // Lets GTK finish a scroll bar's animated step: until its value holds for a while.
    static void Settled(GtkWidget* bar)
    {
        double last = -1;
        ASSERT_TRUE(PumpUntil([&] {
            const double now = gtk_range_get_value(GTK_RANGE(bar));
            const bool held = now == last;
            last = now;
            Pump(std::chrono::milliseconds(200));
            return held;
        }));
    }

    // A record of `lines` lines, each wider than the box.
    static std::string Record(int lines)
    {
        std::string record;
        for (int line = 0; line < lines; ++line)
            record += "(;GM[1]C[" + std::string(120, static_cast<char>('a' + line % 26)) + "])\r\n";
        return record;
    }

    GtkScrolledWindow* Scrolled() const { return GTK_SCROLLED_WINDOW(box->m_widget); }

    // Presses `key` (xdotool's name) and, while the box's menu is open, shows `look` where
    // it is on the screen and which of its items are enabled (Undo, Redo, a separator,
    // Cut, Copy, Paste, ...), every 100 ms until `look` says it has seen enough or 10 s
    // have passed; then closes it. Whether a menu opened.
    static bool WithMenu(const std::string& key,
                         const std::function<bool(const wxPoint&, const std::vector<bool>&)>& look)
    {
        bool seen = false, done = false;
        int ticks = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GList* windows = gtk_window_list_toplevels();
            for (GList* item = windows; item && !done; item = item->next) {
                GtkWidget* window = GTK_WIDGET(item->data);
                GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
                if (!gtk_widget_get_mapped(window) || !child || !GTK_IS_MENU(child))
                    continue;
                int x = 0, y = 0;
                gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
                std::vector<bool> enabled;
                GList* items = gtk_container_get_children(GTK_CONTAINER(child));
                for (GList* menuItem = items; menuItem; menuItem = menuItem->next)
                    enabled.push_back(gtk_widget_get_sensitive(GTK_WIDGET(menuItem->data)));
                g_list_free(items);
                seen = true;
                if (look(wxPoint(x, y), enabled) || ++ticks >= 100) {
                    done = true;
                    gtk_menu_shell_cancel(GTK_MENU_SHELL(child));
                }
            }
            g_list_free(windows);
        });
        timer.Start(100);
        const int status = ShellWhilePumping("xdotool key " + key);
        PumpUntil([&] { return done; }, std::chrono::seconds(15));
        timer.Stop();
        return status == 0 && seen;
    }

    wxFrame* frame = nullptr;
    DrawnRecordBox* box = nullptr;
};
