// The record box's input method under GTK 3. wx gives each of its windows an input
// method context (a GtkIMMulticontext, made when the window is realized) and turns what
// it commits into wxEVT_CHAR, but it asks for no preedit and ignores the composition;
// it offers the context a key press only after the window's own key handler has left
// it, and never a key release. GTK's own hex entry ends on the first key after
// Ctrl+Shift+U when it does not see Ctrl and Shift come up (so Ctrl+Shift+U 3042 Space
// typed "3042 "), and Backspace or an arrow during a composition edited the record.
// Here the box takes the composition from the same context and gives it the keys first
// while there is one, and every key release, as GtkTextView does.
#include "app/recordbox/gtk/InputMethod.h"

#include <algorithm>
#include <utility>

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

wxColour ColourOf(const PangoAttribute* attribute)
{
    if (!attribute)
        return wxColour();
    const PangoColor& colour = reinterpret_cast<const PangoAttrColor*>(attribute)->color;
    const auto channel = [](guint16 value) { return static_cast<unsigned char>(value >> 8); };
    return wxColour(channel(colour.red), channel(colour.green), channel(colour.blue));
}

// The composition as the context has it: its text, its caret (a character count there)
// and its marks (byte ranges there).
Composition ReadComposition(GtkIMContext* im)
{
    gchar* text = nullptr;
    PangoAttrList* attributes = nullptr;
    gint caret = 0;
    gtk_im_context_get_preedit_string(im, &text, &attributes, &caret);
    Composition composition;
    if (text && g_utf8_validate(text, -1, nullptr)) {
        composition.text = text;
        caret = std::clamp<gint>(caret, 0, static_cast<gint>(g_utf8_strlen(text, -1)));
        composition.caret = static_cast<std::size_t>(g_utf8_offset_to_pointer(text, caret) - text);
    }
    if (attributes && !composition.text.empty()) {
        const auto size = static_cast<gint>(composition.text.size());
        PangoAttrIterator* spans = pango_attr_list_get_iterator(attributes);
        do {
            gint from = 0, to = 0;
            pango_attr_iterator_range(spans, &from, &to);
            from = std::clamp(from, 0, size);
            to = std::clamp(to, from, size);
            if (from == to)
                continue;
            Composition::Span span;
            span.from = static_cast<std::size_t>(from);
            span.to = static_cast<std::size_t>(to);
            if (const PangoAttribute* underline = pango_attr_iterator_get(spans, PANGO_ATTR_UNDERLINE)) {
                const int style = reinterpret_cast<const PangoAttrInt*>(underline)->value;
                span.underlines = style == PANGO_UNDERLINE_NONE ? 0 : style == PANGO_UNDERLINE_DOUBLE ? 2 : 1;
                span.errorUnderline = style == PANGO_UNDERLINE_ERROR;
            }
            span.foreground = ColourOf(pango_attr_iterator_get(spans, PANGO_ATTR_FOREGROUND));
            span.background = ColourOf(pango_attr_iterator_get(spans, PANGO_ATTR_BACKGROUND));
            if (span.underlines > 0 || span.foreground.IsOk() || span.background.IsOk())
                composition.spans.push_back(span);
        } while (pango_attr_iterator_next(spans));
        pango_attr_iterator_destroy(spans);
    }
    if (attributes)
        pango_attr_list_unref(attributes);
    g_free(text);
    return composition;
}

} // namespace

struct InputMethod::Context {
    Context(wxWindow& window, std::function<void()> onChange) : box(window), changed(std::move(onChange)) { }

    // Takes wx's context of the box's window, once there is one (from its realizing on).
    void Attach()
    {
        if (im || !box.m_imContext)
            return;
        im = GTK_IM_CONTEXT(g_object_ref(box.m_imContext));
        gtk_im_context_set_use_preedit(im, TRUE);
        const auto onPreedit = +[](GtkIMContext*, gpointer data) { static_cast<Context*>(data)->Read(); };
        for (const char* signal : {"preedit-start", "preedit-changed", "preedit-end"})
            imHandlers.push_back(g_signal_connect(im, signal, G_CALLBACK(onPreedit), this));
    }

    void Read()
    {
        Composition next = ReadComposition(im);
        if (next.text.empty() && composition.text.empty())
            return;
        composition = std::move(next);
        changed();
    }

    void Reset()
    {
        if (im)
            gtk_im_context_reset(im);
        // Not every input method says at once that its composition is gone.
        if (!composition.text.empty()) {
            composition = Composition();
            changed();
        }
    }

    // Comes before wx's handlers of the same event.
    static gboolean OnEvent(GtkWidget*, GdkEvent* event, gpointer data)
    {
        Context& context = *static_cast<Context*>(data);
        context.Attach();
        if (!context.im)
            return FALSE;
        const bool composing = !context.composition.text.empty();
        switch (event->type) {
        case GDK_KEY_PRESS: return composing && gtk_im_context_filter_keypress(context.im, &event->key);
        case GDK_KEY_RELEASE: return gtk_im_context_filter_keypress(context.im, &event->key);
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
            // The click moves the caret: the composition does not follow it.
            if (composing)
                context.Reset();
            return FALSE;
        case GDK_FOCUS_CHANGE:
            if (!event->focus_change.in && composing)
                context.Reset();
            return FALSE;
        default: return FALSE;
        }
    }

    wxWindow& box;
    std::function<void()> changed;
    Composition composition;
    GtkIMContext* im = nullptr; // wx's, with a reference of ours
    std::vector<gulong> imHandlers, widgetHandlers;
};

InputMethod::InputMethod(wxWindow& box, std::function<void()> changed)
    : context_(std::make_unique<Context>(box, std::move(changed)))
{
    GtkWidget* widget = box.m_wxwindow;
    if (!widget)
        return;
    // After wx's own handler, which makes the context.
    const auto onRealize = +[](GtkWidget*, gpointer data) { static_cast<Context*>(data)->Attach(); };
    context_->widgetHandlers.push_back(
        g_signal_connect_after(widget, "realize", G_CALLBACK(onRealize), context_.get()));
    context_->widgetHandlers.push_back(g_signal_connect(widget, "event", G_CALLBACK(Context::OnEvent), context_.get()));
    context_->Attach();
}

InputMethod::~InputMethod()
{
    Context& context = *context_;
    if (GtkWidget* widget = context.box.m_wxwindow)
        for (const gulong handler : context.widgetHandlers)
            g_signal_handler_disconnect(widget, handler);
    if (!context.im)
        return;
    for (const gulong handler : context.imHandlers)
        g_signal_handler_disconnect(context.im, handler);
    if (!context.composition.text.empty()) {
        // The box is going: what the input method would still commit on the way goes
        // nowhere (wx's handler would hand it to the box being destroyed).
        wxWindowGTK* window = &context.box;
        g_signal_handlers_block_matched(context.im, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, window);
        gtk_im_context_reset(context.im);
        g_signal_handlers_unblock_matched(context.im, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, window);
    }
    g_object_unref(context.im);
}

const Composition& InputMethod::Current() const
{
    return context_->composition;
}
