/*
 * Sets the focus widget on the GTK window itself, which needs no shown window; without both native
 * widgets nothing changes.
 */
#include "ui/wx/InitialFocus.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace talvor {

void InitialFocus::set(wxTopLevelWindow& window, wxWindow& control) {
    GtkWidget* shell = window.GetHandle();
    GtkWidget* widget = control.GetHandle();
    if (shell == nullptr || widget == nullptr || !GTK_IS_WINDOW(shell))
        return;
    gtk_window_set_focus(GTK_WINDOW(shell), widget);
}

} // namespace talvor
