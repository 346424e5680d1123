#include "ui/wx/ScrollIndicatorGuard.h"

#include <wx/app.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

namespace {

constexpr const char* kWatchedKey = "talvor-overlay-watched";

void hold(GtkScrolledWindow* scrolled) {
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

void watch(GtkWidget* widget) {
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget))
        return;
    GObject* instance = G_OBJECT(widget);
    if (g_object_get_data(instance, kWatchedKey) != nullptr)
        return;
    g_object_set_data(instance, kWatchedKey, GINT_TO_POINTER(1));
    g_signal_connect_after(instance, "realize", G_CALLBACK(realized), nullptr);
    g_signal_connect(instance, "unrealize", G_CALLBACK(unrealizing), nullptr);
    if (!gtk_widget_get_realized(widget))
        hold(GTK_SCROLLED_WINDOW(widget));
}

} // namespace

void ScrollIndicatorGuard::install() {
    static bool installed = false;
    if (installed || wxTheApp == nullptr)
        return;
    installed = true;
    // Every window the program makes says so once it exists; the toolkit's own dialogs (file
    // choosers) keep their scrolled windows as they are.
    wxTheApp->Bind(wxEVT_CREATE, [](wxWindowCreateEvent& event) {
        event.Skip();
        if (wxWindow* window = event.GetWindow())
            watch(window->GetHandle());
    });
}

} // namespace talvor
