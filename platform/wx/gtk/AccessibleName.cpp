#include "platform/wx/AccessibleName.h"

#include <wx/dataview.h>
#include <wx/pickerbase.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace talvor {

void AccessibleName::set(wxWindow& control, const wxString& name) {
    wxWindow* named = &control;
    if (auto* picker = dynamic_cast<wxPickerBase*>(&control); picker != nullptr && picker->GetPickerCtrl())
        named = picker->GetPickerCtrl();
    // A scrolled window's own widget holds the one that answers for it (a text view, a self-drawn
    // tree, a data view's table): both are named.
    GtkWidget* outer = named->GetHandle();
    GtkWidget* inner = named->GetConnectWidget();
    if (auto* view = dynamic_cast<wxDataViewCtrl*>(named);
        view != nullptr && view->GtkGetTreeView() != nullptr)
        inner = view->GtkGetTreeView();
    for (GtkWidget* widget : {outer, inner == outer ? nullptr : inner}) {
        AtkObject* accessible = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
        if (accessible != nullptr)
            atk_object_set_name(accessible, name.utf8_str());
    }
}

wxString AccessibleName::of(wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    AtkObject* accessible = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
    const gchar* name = accessible != nullptr ? atk_object_get_name(accessible) : nullptr;
    return name != nullptr ? wxString::FromUTF8(name) : wxString();
}

namespace {

// A label names one field: the ties it was given before (the toolkit ties a label to the next control
// that takes the keys, and GTK keeps a tie once a tool asked for it) are cut.
void untie(AtkObject* label) {
    AtkRelationSet* relations = atk_object_ref_relation_set(label);
    if (relations == nullptr)
        return;
    while (AtkRelation* tie = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR))
        atk_relation_set_remove(relations, tie);
    g_object_unref(relations);
}

} // namespace

void AccessibleName::labelledBy(wxWindow& field, wxWindow& label) {
    AtkObject* named = gtk_widget_get_accessible(field.GetHandle());
    AtkObject* naming = gtk_widget_get_accessible(label.GetHandle());
    if (named == nullptr || naming == nullptr)
        return;
    untie(naming);
    atk_object_add_relationship(named, ATK_RELATION_LABELLED_BY, naming);
    atk_object_add_relationship(naming, ATK_RELATION_LABEL_FOR, named);
}

void AccessibleName::labelsNothing(wxWindow& label) {
    GtkWidget* widget = label.GetHandle();
    if (widget == nullptr || !GTK_IS_LABEL(widget))
        return;
    gtk_label_set_mnemonic_widget(GTK_LABEL(widget), nullptr);
    if (AtkObject* naming = gtk_widget_get_accessible(widget))
        untie(naming);
}

void AccessibleName::dialog(wxWindow& window) {
    GtkWidget* widget = window.GetHandle();
    AtkObject* accessible = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
    if (accessible != nullptr && atk_object_get_role(accessible) == ATK_ROLE_FRAME)
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
}

void AccessibleName::alert(wxWindow& window, const wxString& text) {
    GtkWidget* widget = window.GetHandle();
    AtkObject* accessible = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
    if (accessible == nullptr)
        return;
    atk_object_set_role(accessible, ATK_ROLE_ALERT);
    atk_object_set_description(accessible, text.utf8_str());
}

} // namespace talvor
