/*
 * Answers the engine's own menu request by suppressing that menu and queuing a wx context-menu
 * event on the same view, so the view's handlers deal with it once the signal has returned.
 */
#include "shell/wx/web/EngineMenu.h"

#include <wx/utils.h>
#include <wx/webview.h>

#include <gdk/gdk.h>
#include <glib-object.h>

namespace talvor {

namespace {

// WebKit's "context-menu" signal: the request is handed on after the signal.
gboolean refuseEngineMenu(GObject*, gpointer, gpointer trigger, gpointer, gpointer data) {
    auto* web = static_cast<wxWebView*>(data);
    auto* event = static_cast<GdkEvent*>(trigger);
    const GdkEventType type = event != nullptr ? gdk_event_get_event_type(event) : GDK_NOTHING;
    // A missing event counts as the keyboard, and wxDefaultPosition tells the handler that no
    // mouse place goes with the request.
    const bool byKeys = type == GDK_KEY_PRESS || type == GDK_NOTHING;
    wxContextMenuEvent request(wxEVT_CONTEXT_MENU, web->GetId(),
                               byKeys ? wxDefaultPosition : wxGetMousePosition());
    request.SetEventObject(web);
    web->GetEventHandler()->AddPendingEvent(request);
    return TRUE;
}

} // namespace

bool EngineMenu::refuse(wxWebView& web) {
    auto* engine = static_cast<GObject*>(web.GetNativeBackend());
    return engine != nullptr &&
           g_signal_connect(engine, "context-menu", G_CALLBACK(refuseEngineMenu), &web) != 0;
}

} // namespace talvor
