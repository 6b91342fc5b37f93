// A small input method for the window tests, loaded by GTK as any input method module
// is (the tests list it in GTK_IM_MODULE_FILE): it works as the converting input methods
// of East Asian languages do, with none of their dictionaries.
//
//   a to z      compose (underlined), at the composition's own caret
//   Left Right  move that caret; BackSpace takes the letter before it
//   Space       converts: the letters become capitals, highlighted (white on blue)
//   Return      commits what is shown; Escape gives it up
//
// While it composes it takes every key. Where the program puts the candidate window
// (the caret it gives the input method) is kept on the client window, as the data
// "kelvane-test-im-cursor" (a GdkRectangle), for the tests to read.
#include <gtk/gtk.h>
#include <gtk/gtkimmodule.h>

namespace {

struct TestContext {
    GtkIMContext parent;
    GString* text;
    gsize caret;
    gboolean converted;
    GdkWindow* client;
};

struct TestContextClass {
    GtkIMContextClass parent;
};

GType testContextType = 0;
GObjectClass* parentClass = nullptr;

TestContext* Test(GtkIMContext* context)
{
    return G_TYPE_CHECK_INSTANCE_CAST(context, testContextType, TestContext);
}

void Changed(GtkIMContext* context)
{
    g_signal_emit_by_name(context, "preedit-changed");
}

void End(GtkIMContext* context)
{
    TestContext* test = Test(context);
    g_string_truncate(test->text, 0);
    test->caret = 0;
    test->converted = FALSE;
    Changed(context);
    g_signal_emit_by_name(context, "preedit-end");
}

gboolean FilterKeypress(GtkIMContext* context, GdkEventKey* key)
{
    TestContext* test = Test(context);
    const bool composing = test->text->len > 0;
    if (key->type != GDK_KEY_PRESS)
        return FALSE;
    if ((key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0)
        return composing;
    const guint keyval = key->keyval;
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
        if (!composing)
            g_signal_emit_by_name(context, "preedit-start");
        g_string_insert_c(test->text, static_cast<gssize>(test->caret), static_cast<gchar>(keyval));
        ++test->caret;
        test->converted = FALSE;
        Changed(context);
        return TRUE;
    }
    if (!composing)
        return FALSE;
    switch (keyval) {
    case GDK_KEY_BackSpace:
        if (test->caret > 0) {
            g_string_erase(test->text, static_cast<gssize>(--test->caret), 1);
            if (test->text->len == 0)
                End(context);
            else
                Changed(context);
        }
        break;
    case GDK_KEY_Left:
    case GDK_KEY_Right:
        if (keyval == GDK_KEY_Left ? test->caret > 0 : test->caret < test->text->len) {
            test->caret = keyval == GDK_KEY_Left ? test->caret - 1 : test->caret + 1;
            Changed(context);
        }
        break;
    case GDK_KEY_space:
        for (gsize i = 0; i < test->text->len; ++i)
            test->text->str[i] = g_ascii_toupper(test->text->str[i]);
        test->converted = TRUE;
        Changed(context);
        break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: {
        gchar* committed = g_strdup(test->text->str);
        End(context);
        g_signal_emit_by_name(context, "commit", committed);
        g_free(committed);
        break;
    }
    case GDK_KEY_Escape: End(context); break;
    default: break;
    }
    return TRUE;
}

void GetPreeditString(GtkIMContext* context, gchar** text, PangoAttrList** attributes, gint* caret)
{
    TestContext* test = Test(context);
    const auto length = static_cast<guint>(test->text->len);
    if (text)
        *text = g_strdup(test->text->str);
    if (caret)
        *caret = static_cast<gint>(test->caret);
    if (!attributes)
        return;
    *attributes = pango_attr_list_new();
    if (length == 0)
        return;
    const auto add = [&](PangoAttribute* attribute) {
        attribute->start_index = 0;
        attribute->end_index = length;
        pango_attr_list_insert(*attributes, attribute);
    };
    add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (test->converted) {
        add(pango_attr_background_new(0x3434, 0x6565, 0xa4a4));
        add(pango_attr_foreground_new(0xffff, 0xffff, 0xffff));
    }
}

void Reset(GtkIMContext* context)
{
    if (Test(context)->text->len > 0)
        End(context);
}

void SetClientWindow(GtkIMContext* context, GdkWindow* window)
{
    Test(context)->client = window;
}

void SetCursorLocation(GtkIMContext* context, GdkRectangle* area)
{
    if (GdkWindow* client = Test(context)->client)
        g_object_set_data_full(G_OBJECT(client), "kelvane-test-im-cursor", g_memdup2(area, sizeof *area), g_free);
}

void Finalize(GObject* object)
{
    g_string_free(reinterpret_cast<TestContext*>(object)->text, TRUE);
    parentClass->finalize(object);
}

void ClassInit(gpointer klass, gpointer)
{
    parentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    GtkIMContextClass* context = GTK_IM_CONTEXT_CLASS(klass);
    context->filter_keypress = FilterKeypress;
    context->get_preedit_string = GetPreeditString;
    context->reset = Reset;
    context->set_client_window = SetClientWindow;
    context->set_cursor_location = SetCursorLocation;
}

void InstanceInit(GTypeInstance* instance, gpointer)
{
    TestContext* test = reinterpret_cast<TestContext*>(instance);
    test->text = g_string_new("");
    test->caret = 0;
    test->converted = FALSE;
    test->client = nullptr;
}

const GtkIMContextInfo info = {"kelvane-test", "Kelvane test", "", "", ""};
const GtkIMContextInfo* infos[] = {&info};

} // namespace

extern "C" {

G_MODULE_EXPORT void im_module_init(GTypeModule* module)
{
    const GTypeInfo type = {sizeof(TestContextClass), nullptr, nullptr,      ClassInit, nullptr, nullptr,
                            sizeof(TestContext),      0,       InstanceInit, nullptr};
    testContextType =
        g_type_module_register_type(module, GTK_TYPE_IM_CONTEXT, "KelvaneTestIMContext", &type, GTypeFlags(0));
}

G_MODULE_EXPORT void im_module_exit()
{
}

G_MODULE_EXPORT void im_module_list(const GtkIMContextInfo*** contexts, int* count)
{
    *contexts = infos;
    *count = 1;
}

G_MODULE_EXPORT GtkIMContext* im_module_create(const gchar* id)
{
    return g_strcmp0(id, info.context_id) == 0 ? GTK_IM_CONTEXT(g_object_new(testContextType, nullptr)) : nullptr;
}

} // extern "C"
