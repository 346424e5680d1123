/*
 * Turns overlay scrolling off on a control's GTK widget, leaving alone a null handle or a widget
 * that is no scrolled window.
 */
#include "project/wx/FixedScrollbars.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

void FixedScrollbars::apply(wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    if (widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}

} // namespace talvor
