/*
 * Strips the padding and minimum size from a button too large for its place, through one style
 * provider that is made once and shared.
 */
#include "ui/wx/CompactButton.h"

#include <gtk/gtk.h>

namespace talvor {

namespace {

GtkCssProvider* compactStyle() {
    static GtkCssProvider* provider = [] {
        GtkCssProvider* made = gtk_css_provider_new();
        gtk_css_provider_load_from_data(made, "button { padding: 0px 1px; min-width: 0px; min-height: 0px; }",
                                        -1, nullptr);
        return made;
    }();
    return provider;
}

} // namespace

bool CompactButton::fitInto(wxButton& button, const wxSize& size) {
    const wxSize natural = button.GetBestSize();
    // A button of 20 by 20 fits into 24 by 24 and stays as it is; one of 34 by 20 is too wide and
    // gets the style.
    if (natural.x <= size.x && natural.y <= size.y)
        return false;
    GtkWidget* widget = button.GetHandle();
    if (widget == nullptr)
        return false;
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(compactStyle()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    button.InvalidateBestSize();
    return true;
}

} // namespace talvor
