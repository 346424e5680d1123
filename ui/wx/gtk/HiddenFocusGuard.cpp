#include "ui/wx/HiddenFocusGuard.h"

#include <gtk/gtk.h>

#include <initializer_list>

namespace talvor {

namespace {

// Runs before the window's own key handlers, which pass the key to the focus widget.
gboolean beforeKey(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count == 0)
        return TRUE;
    GObject* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (instance == nullptr || !GTK_IS_WINDOW(instance))
        return TRUE;
    GtkWindow* window = GTK_WINDOW(instance);
    GtkWidget* focus = gtk_window_get_focus(window);
    if (focus != nullptr && !gtk_widget_get_realized(focus))
        gtk_window_set_focus(window, nullptr);
    return TRUE; // stays hooked
}

} // namespace

void HiddenFocusGuard::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The class must exist before its signals can be looked up.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    for (const char* name : {"key-press-event", "key-release-event"})
        g_signal_add_emission_hook(g_signal_lookup(name, GTK_TYPE_WIDGET), 0, beforeKey, nullptr, nullptr);
}

} // namespace talvor
