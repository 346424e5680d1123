#include "ui/wx/InitialFocus.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace talvor {

void InitialFocus::set(wxTopLevelWindow& window, wxWindow& control) {
    GtkWidget* shell = window.GetHandle();
    // A control whose own widget takes no focus holds the one that does (a drop-down list's entry).
    GtkWidget* widget = control.GetHandle();
    if (widget != nullptr && !gtk_widget_get_can_focus(widget))
        widget = control.GetConnectWidget();
    if (widget != nullptr && !gtk_widget_get_can_focus(widget) && GTK_IS_BIN(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    if (shell == nullptr || widget == nullptr || !GTK_IS_WINDOW(shell) || !gtk_widget_get_can_focus(widget))
        return;
    gtk_window_set_focus(GTK_WINDOW(shell), widget);
}

} // namespace talvor
