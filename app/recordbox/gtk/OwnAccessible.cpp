// GTK keeps a widget's accessible object where nothing else can put one, and makes it
// from the widget's class; the box's widget is of wx's class for every window it draws.
// So that class is asked first whether the widget has an accessible object of its own
// (only the record box's has), and otherwise answers as before.
#include "app/recordbox/gtk/OwnAccessible.h"

#include <unordered_map>

namespace {

GQuark OwnAccessibleKey()
{
    static const GQuark key = g_quark_from_static_string("kelvane-own-accessible");
    return key;
}

using GetAccessible = AtkObject* (*)(GtkWidget*);

std::unordered_map<GType, GetAccessible>& ClassAnswers()
{
    static std::unordered_map<GType, GetAccessible> answers;
    return answers;
}

AtkObject* OwnOrClassAccessible(GtkWidget* widget)
{
    if (auto* own = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), OwnAccessibleKey())))
        return own;
    // The nearest class (the widget's own, or one it derives from) that was asked to answer.
    for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type))
        if (const auto found = ClassAnswers().find(type); found != ClassAnswers().end())
            return found->second(widget);
    return nullptr;
}

void AnswerWithOwnAccessible(GtkWidget* widget)
{
    GtkWidgetClass* type = GTK_WIDGET_GET_CLASS(widget);
    if (type->get_accessible == OwnOrClassAccessible)
        return;
    ClassAnswers().emplace(G_OBJECT_TYPE(widget), type->get_accessible);
    type->get_accessible = OwnOrClassAccessible;
}

} // namespace

void GiveOwnAccessible(GtkWidget* widget, AtkObject* accessible)
{
    g_object_set_qdata_full(G_OBJECT(widget), OwnAccessibleKey(), accessible, g_object_unref);
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget* destroyed, gpointer) {
                         if (auto* own = g_object_get_qdata(G_OBJECT(destroyed), OwnAccessibleKey()))
                             gtk_accessible_set_widget(GTK_ACCESSIBLE(own), nullptr);
                     }),
                     nullptr);
    AnswerWithOwnAccessible(widget);
}
