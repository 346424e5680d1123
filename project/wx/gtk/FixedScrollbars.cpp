#include "project/wx/FixedScrollbars.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

void FixedScrollbars::apply(wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget))
        return;
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
    // For good: the program's guard that holds overlay bars off until a window shows
    // (ScrollIndicatorGuard, whose key this is) must not turn them on at the realize.
    g_object_set_data(G_OBJECT(widget), "talvor-overlay-held", nullptr);
}

} // namespace talvor
