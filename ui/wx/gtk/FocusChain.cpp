/*
 * Re-ties the chain of focus children from a top-level window down to its focused widget whenever
 * the window gets a "focus" signal, so that the move GTK makes next starts from the widget that
 * holds the focus.
 */
#include "ui/wx/FocusChain.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace talvor {

namespace {

// Runs before the window's own handler moves the focus.
gboolean beforeMove(GtkWidget* widget, GtkDirectionType, gpointer) {
    if (!GTK_IS_WINDOW(widget))
        return FALSE;
    GtkWidget* child = gtk_window_get_focus(GTK_WINDOW(widget));
    if (child == nullptr || gtk_widget_get_toplevel(child) != widget)
        return FALSE;
    for (GtkWidget* parent = gtk_widget_get_parent(child); parent != nullptr;
         child = parent, parent = gtk_widget_get_parent(child)) {
        // Only a link that points elsewhere is set; an intact chain is left alone.
        if (GTK_IS_CONTAINER(parent) && gtk_container_get_focus_child(GTK_CONTAINER(parent)) != child)
            gtk_container_set_focus_child(GTK_CONTAINER(parent), child);
    }
    return FALSE;
}

} // namespace

void FocusChain::keepTied(wxTopLevelWindow& window) {
    GtkWidget* shell = window.GetHandle();
    if (shell == nullptr || !GTK_IS_WINDOW(shell))
        return;
    g_signal_connect(shell, "focus", G_CALLBACK(beforeMove), nullptr);
}

} // namespace talvor
