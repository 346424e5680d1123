/*
 * Asks GTK for a control's minimum width, then for the minimum height at that width, since
 * wrapping content needs more height when narrow.
 */
#include "ui/wx/NativeMinimum.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

wxSize NativeMinimum::of(wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    if (widget == nullptr)
        return wxSize(0, 0);
    int width = 0;
    int height = 0;
    gtk_widget_get_preferred_width(widget, &width, nullptr);
    gtk_widget_get_preferred_height_for_width(widget, width, &height, nullptr);
    return wxSize(width, height);
}

} // namespace talvor
