#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

// Gives `widget` the accessible object `accessible` in place of the one its class would
// make, and holds it until the widget is finalized; once the widget is destroyed, the
// object goes defunct for anyone who still holds it.
void GiveOwnAccessible(GtkWidget* widget, AtkObject* accessible);
