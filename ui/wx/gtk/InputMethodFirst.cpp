#include "ui/wx/InputMethodFirst.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

bool InputMethodFirst::offerCurrentKey(wxWindow& topLevel) {
    GtkWidget* window = topLevel.GetHandle();
    if (window == nullptr || !GTK_IS_WINDOW(window))
        return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus == nullptr || !GTK_IS_ENTRY(focus))
        return false;
    GdkEvent* event = gtk_get_current_event();
    if (event == nullptr)
        return false;
    bool taken = false;
    // Plain keys reach the field through the toolkit as always; only a chord can be an accelerator.
    if (event->type == GDK_KEY_PRESS && (event->key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0)
        taken = gtk_entry_im_context_filter_keypress(GTK_ENTRY(focus), &event->key) != FALSE;
    gdk_event_free(event);
    return taken;
}

} // namespace talvor
