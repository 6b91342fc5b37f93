// The record box's accessible object under GTK 3. The box is a wx window whose focus
// widget (wx's drawing area) GTK would show to screen readers as a bare panel. The box
// makes an object of this class when it is made and gives it to its widget; the widget
// class's get_accessible hands it out (OwnAccessible.cpp). The class derives from GTK's
// own widget accessible (focus, visibility, position and the focus events stay GTK's)
// and adds ATK's Text (RecordBoxAccessibleText.cpp) and EditableText, in characters (code
// points), over the box's bytes, through an AccessibleLink.
#include "app/recordbox/gtk/RecordBoxAccessible.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include "app/platform/Clipboard.h"
#include "app/recordbox/gtk/AccessibleLink.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "app/recordbox/gtk/OwnAccessible.h"

namespace {

// The box's accessible name: the form has no label for it.
constexpr const char* kName = "Record";

struct RecordBoxAccessible {
    GtkWidgetAccessible parent;
    AccessibleLink* link;
};

struct RecordBoxAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};

void EditableTextInit(AtkEditableTextIface* iface);

G_DEFINE_TYPE_WITH_CODE(RecordBoxAccessible, record_box_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, InitAccessibleText)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, EditableTextInit))

void record_box_accessible_init(RecordBoxAccessible* self)
{
    self->link = nullptr;
}

void Finalize(GObject* object)
{
    delete reinterpret_cast<RecordBoxAccessible*>(object)->link;
    G_OBJECT_CLASS(record_box_accessible_parent_class)->finalize(object);
}

AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(record_box_accessible_parent_class)->ref_state_set(object);
    if (reinterpret_cast<RecordBoxAccessible*>(object)->link && gtk_accessible_get_widget(GTK_ACCESSIBLE(object))) {
        atk_state_set_add_state(states, ATK_STATE_EDITABLE);
        atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
    }
    return states;
}

void record_box_accessible_class_init(RecordBoxAccessibleClass* type)
{
    G_OBJECT_CLASS(type)->finalize = Finalize;
    ATK_OBJECT_CLASS(type)->ref_state_set = RefStateSet;
}

// EditableText: each edit goes through the box as one undo step, as UTF-8 bytes -------

void SetTextContents(AtkEditableText* text, const gchar* string)
{
    if (AccessibleLink* link = LinkOf(text))
        link->Box()->ReplaceBytes(0, link->Bytes().size(), string ? string : "");
}

void InsertText(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    AccessibleLink* link = LinkOf(text);
    if (!link || !string || !position)
        return;
    // The client's length is read as far as its string goes: a length below zero means
    // up to the NUL, and no length reaches past it.
    const std::string bytes(string,
                            length < 0 ? std::strlen(string) : strnlen(string, static_cast<std::size_t>(length)));
    const std::size_t at = link->ByteAt(*position);
    link->Box()->ReplaceBytes(at, at, bytes);
    *position = AccessibleLink::ToInt(link->CharacterAt(at + bytes.size()));
}

void CopyText(AtkEditableText* text, gint start, gint end)
{
    AccessibleLink* link = LinkOf(text);
    if (!link)
        return;
    const auto [from, to] = link->Range(start, end);
    if (to > from)
        Clipboard::WriteText(std::string(link->Bytes().substr(from, to - from)));
}

void DeleteText(AtkEditableText* text, gint start, gint end)
{
    AccessibleLink* link = LinkOf(text);
    if (!link)
        return;
    const auto [from, to] = link->Range(start, end);
    if (to > from)
        link->Box()->ReplaceBytes(from, to, std::string());
}

void CutText(AtkEditableText* text, gint start, gint end)
{
    CopyText(text, start, end);
    DeleteText(text, start, end);
}

void PasteText(AtkEditableText* text, gint position)
{
    AccessibleLink* link = LinkOf(text);
    if (!link)
        return;
    const std::size_t at = link->ByteAt(position);
    if (std::optional<std::string> bytes = Clipboard::ReadText()) {
        if ((link = LinkOf(text))) // the box may have gone while the clipboard answered
            link->Box()->ReplaceBytes(std::min(at, link->Bytes().size()), std::min(at, link->Bytes().size()), *bytes);
    }
}

void EditableTextInit(AtkEditableTextIface* iface)
{
    iface->set_text_contents = SetTextContents;
    iface->insert_text = InsertText;
    iface->copy_text = CopyText;
    iface->cut_text = CutText;
    iface->delete_text = DeleteText;
    iface->paste_text = PasteText;
}

} // namespace

AccessibleLink* LinkOf(void* object)
{
    auto* self = static_cast<RecordBoxAccessible*>(object);
    if (!self->link || !gtk_accessible_get_widget(GTK_ACCESSIBLE(self)) || !self->link->Box())
        return nullptr;
    self->link->Asked();
    return self->link;
}

void MakeAccessible(DrawnRecordBox& box)
{
    GtkWidget* widget = box.m_wxwindow;
    if (!widget)
        return;
    auto* accessible =
        static_cast<AtkObject*>(g_object_new(record_box_accessible_get_type(), "widget", widget, nullptr));
    auto* link = new AccessibleLink(box, accessible);
    reinterpret_cast<RecordBoxAccessible*>(accessible)->link = link;
    atk_object_initialize(accessible, widget);
    atk_object_set_role(accessible, ATK_ROLE_TEXT);
    atk_object_set_name(accessible, kName);
    GiveOwnAccessible(widget, accessible);
    box.SetObserver(link);
}
