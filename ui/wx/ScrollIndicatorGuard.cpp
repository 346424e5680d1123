/*
 * Switches overlay scrolling off and on with each scrolled window's realized state. An emission
 * hook on parent-set meets the windows as their parent changes, connects the realize and unrealize
 * handlers and holds those not yet realized. The kHeldKey mark carries the held state from hold()
 * to realized().
 */
#include "ui/wx/ScrollIndicatorGuard.h"

#include <gtk/gtk.h>

namespace talvor {

namespace {

constexpr const char* kWatchedKey = "talvor-overlay-watched";

void hold(GtkScrolledWindow* scrolled) {
    // A window whose overlay scrolling is already off gets no mark, so realized() will not turn it
    // on against its owner's choice.
    if (!gtk_scrolled_window_get_overlay_scrolling(scrolled))
        return;
    g_object_set_data(G_OBJECT(scrolled), ScrollIndicatorGuard::kHeldKey, GINT_TO_POINTER(1));
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
}

void realized(GtkWidget* widget, gpointer) {
    if (g_object_get_data(G_OBJECT(widget), ScrollIndicatorGuard::kHeldKey) == nullptr)
        return;
    g_object_set_data(G_OBJECT(widget), ScrollIndicatorGuard::kHeldKey, nullptr);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), TRUE);
}

// Before the window's own unrealize: the indicators go while their windows still exist.
void unrealizing(GtkWidget* widget, gpointer) {
    hold(GTK_SCROLLED_WINDOW(widget));
}

gboolean parentSet(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count == 0)
        return TRUE;
    GObject* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (instance == nullptr || !GTK_IS_SCROLLED_WINDOW(instance))
        return TRUE;
    // parent-set comes again at each move to another parent; this mark keeps the handlers from
    // being connected twice.
    if (g_object_get_data(instance, kWatchedKey) == nullptr) {
        g_object_set_data(instance, kWatchedKey, GINT_TO_POINTER(1));
        // Connected after, so the widget's own realize has run when overlay scrolling comes back.
        g_signal_connect_after(instance, "realize", G_CALLBACK(realized), nullptr);
        g_signal_connect(instance, "unrealize", G_CALLBACK(unrealizing), nullptr);
    }
    if (!gtk_widget_get_realized(GTK_WIDGET(instance)))
        hold(GTK_SCROLLED_WINDOW(instance));
    return TRUE; // stays hooked
}

} // namespace

void ScrollIndicatorGuard::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The class must exist before its signals can be looked up.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, parentSet, nullptr,
                               nullptr);
}

} // namespace talvor
