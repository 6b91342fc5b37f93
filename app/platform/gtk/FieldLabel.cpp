#include "app/platform/FieldLabel.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void LabelField(wxWindow& label, wxWindow& field)
{
    // As a GtkLabel names its mnemonic widget: the label-for and labelled-by relations
    // come from that link, and the field takes the label's text as its name.
    GtkWidget* entry = field.m_widget;
    if (!entry)
        return;
    if (GTK_IS_LABEL(label.m_widget))
        gtk_label_set_mnemonic_widget(GTK_LABEL(label.m_widget), entry);
    atk_object_set_name(gtk_widget_get_accessible(entry), label.GetLabel().utf8_str());
}
