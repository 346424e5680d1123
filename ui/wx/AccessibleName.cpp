/*
 * Sets a control's accessible name through ATK, on the GTK widget behind the wxWidgets window.
 */
#include "ui/wx/AccessibleName.h"

#include <wx/pickerbase.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

void AccessibleName::set(wxWindow& control, const wxString& name) {
    wxWindow* named = &control;
    if (auto* picker = dynamic_cast<wxPickerBase*>(&control); picker != nullptr && picker->GetPickerCtrl())
        named = picker->GetPickerCtrl();
    GtkWidget* widget = named->GetHandle();
    // Without a native widget there is nothing to name, and the name is not kept for later.
    if (widget == nullptr)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_name(accessible, name.utf8_str());
}

} // namespace talvor
