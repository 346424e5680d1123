/*
 * Runs a callback for button presses on a menu bar ahead of GTK's own handling; a true answer ends
 * the press there.
 */
#include "ui/wx/MenuBarPress.h"

#include <wx/menu.h>

#include <gtk/gtk.h>

namespace talvor {

namespace {

struct Watch {
    std::function<bool()> onPress;
};

gboolean onButtonPress(GtkWidget*, GdkEventButton*, gpointer data) {
    return static_cast<Watch*>(data)->onPress() ? TRUE : FALSE;
}

void forgetWatch(gpointer data, GClosure*) {
    delete static_cast<Watch*>(data);
}

} // namespace

void MenuBarPress::watch(wxMenuBar& bar, std::function<bool()> onPress) {
    GtkWidget* widget = bar.GetHandle();
    if (widget == nullptr)
        return;
    // The closure owns the Watch and frees it through forgetWatch once the handler is gone.
    g_signal_connect_data(widget, "button-press-event", G_CALLBACK(onButtonPress),
                          new Watch{std::move(onPress)}, forgetWatch, GConnectFlags(0));
}

} // namespace talvor
