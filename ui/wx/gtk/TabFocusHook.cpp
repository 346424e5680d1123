/*
 * Offers Tab and Shift+Tab moves on a widget to a callback before GTK's own "focus" handler, and
 * turns the answer into the signal's result. Other directions, such as arrow keys, go straight to
 * GTK.
 */
#include "ui/wx/TabFocusHook.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

namespace {

struct Hook {
    std::function<TabFocusHook::Move(bool forward)> onTab;
};

gboolean onFocus(GtkWidget* widget, GtkDirectionType direction, gpointer data) {
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)
        return FALSE;
    // Toolkit and Beyond both report that no focus moved; only Toolkit lets the widget's own
    // handler run afterwards.
    switch (static_cast<Hook*>(data)->onTab(direction == GTK_DIR_TAB_FORWARD)) {
    case TabFocusHook::Move::Toolkit:
        return FALSE;
    case TabFocusHook::Move::Done:
        return TRUE;
    case TabFocusHook::Move::Beyond:
        // The window's own handler would take the keys back inside it.
        g_signal_stop_emission_by_name(widget, "focus");
        return FALSE;
    }
    return FALSE;
}

void forgetHook(gpointer data, GClosure*) {
    delete static_cast<Hook*>(data);
}

} // namespace

void TabFocusHook::watch(wxWindow& window, std::function<Move(bool forward)> onTab) {
    GtkWidget* widget = window.GetHandle();
    if (widget == nullptr)
        return;
    // The closure owns the Hook and frees it through forgetHook.
    g_signal_connect_data(widget, "focus", G_CALLBACK(onFocus), new Hook{std::move(onTab)}, forgetHook,
                          GConnectFlags(0));
}

} // namespace talvor
