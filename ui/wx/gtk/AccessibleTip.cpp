#include "ui/wx/gtk/AccessibleTip.h"

#include <wx/stc/stc.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <cstring>
#include <string>

namespace talvor {

namespace {

// The control's tip window: its only shown pop-up without windows inside (the completion list holds
// its list).
wxWindow* tipWindow(wxStyledTextCtrl& control) {
    for (wxWindow* child : control.GetChildren()) {
        if (child->IsTopLevel() && child->IsShown() && child->GetChildren().empty())
            return child;
    }
    return nullptr;
}

void name(GtkWidget* widget, AtkRole role, const char* text) {
    if (widget == nullptr)
        return;
    AtkObject* object = gtk_widget_get_accessible(widget);
    if (object == nullptr)
        return;
    if (atk_object_get_role(object) != role)
        atk_object_set_role(object, role);
    const gchar* before = atk_object_get_name(object);
    if (before == nullptr || std::strcmp(before, text) != 0)
        atk_object_set_name(object, text);
}

} // namespace

wxString AccessibleTip::spoken(const wxString& text) {
    // 1 and 2 stand for the arrows that page a call tip: read, as line breaks and tabs are, as a
    // space between words.
    wxString said;
    bool gap = false;
    for (wxUniChar c : text) {
        if (c <= ' ' || c == 0x7f) {
            gap = true;
            continue;
        }
        if (gap && !said.empty())
            said << ' ';
        gap = false;
        said << c;
    }
    return said;
}

void AccessibleTip::shown(wxStyledTextCtrl& control, const wxString& text) {
    if (!control.CallTipActive())
        return;
    wxWindow* tip = tipWindow(control);
    if (tip == nullptr)
        return;
    const std::string said = spoken(text).utf8_string();
    name(tip->GetHandle(), ATK_ROLE_TOOL_TIP, said.c_str());
    if (tip->GetConnectWidget() != tip->GetHandle())
        name(tip->GetConnectWidget(), ATK_ROLE_LABEL, said.c_str());
    // Readers speak a tool tip when it shows: told at every show and every new text.
    if (AtkObject* object = gtk_widget_get_accessible(tip->GetHandle()))
        atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
}

} // namespace talvor
