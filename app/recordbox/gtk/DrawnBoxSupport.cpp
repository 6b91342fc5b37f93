// The record box under GTK 3. wx's cairo contexts take their font settings from the X
// server's defaults (full hinting when none are set), not from the system's font
// configuration; at 16 px IPAMincho then loses the left stems of B, D, P, R and K. The
// box's paint and measuring contexts are given the configured settings. The frame and
// scroll bars are those of the GtkScrolledWindow that holds the box, as for a
// GtkTextView: a frame, and no overlay scroll bars or shading at the edges.
#include "app/recordbox/gtk/DrawnBoxSupport.h"

#include <memory>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/window.h>

namespace {

// The hinting and antialiasing that the system's font configuration gives the box's
// face (Debian's default: slight hinting, greyscale antialiasing), which is what a text
// drawn without settings of its own gets.
cairo_font_options_t* SystemFontOptions(const wxString& face)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.utf8_str().data()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcBool hinting = FcTrue, antialias = FcTrue;
    int style = FC_HINT_SLIGHT;
    FcPatternGetBool(pattern, FC_HINTING, 0, &hinting);
    FcPatternGetInteger(pattern, FC_HINT_STYLE, 0, &style);
    FcPatternGetBool(pattern, FC_ANTIALIAS, 0, &antialias);
    FcPatternDestroy(pattern);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, !hinting || style == FC_HINT_NONE ? CAIRO_HINT_STYLE_NONE
                                               : style == FC_HINT_SLIGHT         ? CAIRO_HINT_STYLE_SLIGHT
                                               : style == FC_HINT_MEDIUM         ? CAIRO_HINT_STYLE_MEDIUM
                                                                                 : CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    return options;
}

void NoEdgeShading()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider,
                                    "#kelvane-record-box undershoot, #kelvane-record-box overshoot"
                                    " { background: none; box-shadow: none; }",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

} // namespace

void UsePlatformLook(wxWindow& box)
{
    if (GTK_IS_SCROLLED_WINDOW(box.m_widget)) {
        GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(box.m_widget);
        gtk_scrolled_window_set_shadow_type(scrolled, GTK_SHADOW_IN);
        gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
        gtk_widget_set_name(box.m_widget, "kelvane-record-box");
        NoEdgeShading();
    }
}

void UseSystemFontSettings(wxGraphicsContext& context, const wxFont& font)
{
    // Looked up once for each face.
    static wxString face;
    static std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options{
        nullptr, cairo_font_options_destroy};
    if (!options || font.GetFaceName() != face) {
        face = font.GetFaceName();
        options.reset(SystemFontOptions(face));
    }
    if (auto* cairo = static_cast<cairo_t*>(context.GetNativeContext()))
        cairo_set_font_options(cairo, options.get());
}

void PlaceInputMethod(wxWindow& box, const wxRect& caret)
{
    if (box.m_imContext) {
        const GdkRectangle area{caret.x, caret.y, caret.width, caret.height};
        gtk_im_context_set_cursor_location(box.m_imContext, &area);
    }
}

void OnTripleClick(wxWindow& box, std::function<void(const wxPoint&)> tripleClick)
{
    // The widget's "event" signal comes before the press reaches wx's own handler.
    using Handler = std::function<void(const wxPoint&)>;
    const auto onEvent = +[](GtkWidget*, GdkEvent* event, gpointer data) -> gboolean {
        if (event->type != GDK_3BUTTON_PRESS || event->button.button != 1)
            return FALSE;
        (*static_cast<Handler*>(data))(wxPoint(static_cast<int>(event->button.x), static_cast<int>(event->button.y)));
        return TRUE;
    };
    g_signal_connect_data(
        box.m_wxwindow, "event", G_CALLBACK(onEvent), new Handler(std::move(tripleClick)),
        [](gpointer data, GClosure*) { delete static_cast<Handler*>(data); }, GConnectFlags());
}

bool PrimaryPasteEnabled()
{
    gboolean enabled = TRUE;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-enable-primary-paste", &enabled, nullptr);
    return enabled;
}

void ShowScrollable(wxWindow& box, int orientation, bool scrollable)
{
    if (!GTK_IS_SCROLLED_WINDOW(box.m_widget))
        return;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(box.m_widget);
    GtkWidget* bar = orientation == wxVERTICAL ? gtk_scrolled_window_get_vscrollbar(scrolled)
                                               : gtk_scrolled_window_get_hscrollbar(scrolled);
    if (bar && gtk_widget_get_sensitive(bar) != static_cast<gboolean>(scrollable))
        gtk_widget_set_sensitive(bar, scrollable);
}
