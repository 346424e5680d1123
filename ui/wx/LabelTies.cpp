#include "ui/wx/LabelTies.h"

#include "ui/wx/AccessibleName.h"

#include <wx/anybutton.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <limits>

namespace talvor {

namespace {

// A field a label may name: one the keyboard reaches and that carries no caption of its own.
bool nameable(wxWindow* control) {
    return control->IsShown() && dynamic_cast<wxStaticText*>(control) == nullptr &&
           dynamic_cast<wxAnyButton*>(control) == nullptr && control->AcceptsFocusFromKeyboard();
}

// The field the label names among its siblings, or null.
wxWindow* fieldOf(wxStaticText& label) {
    const wxRect at = label.GetRect();
    wxWindow* beside = nullptr;
    int besideGap = std::numeric_limits<int>::max();
    wxWindow* below = nullptr;
    int belowGap = std::numeric_limits<int>::max();
    for (wxWindow* sibling : label.GetParent()->GetChildren()) {
        if (sibling == &label || !nameable(sibling))
            continue;
        const wxRect box = sibling->GetRect();
        const bool sameRow = box.y < at.GetBottom() && box.GetBottom() > at.y;
        if (sameRow && box.x >= at.x + at.width / 2) {
            const int gap = box.x - at.GetRight();
            if (gap < besideGap) {
                besideGap = gap;
                beside = sibling;
            }
        }
        const bool sameColumn = box.x <= at.GetRight() && box.GetRight() >= at.x;
        const int gap = box.y - at.GetBottom();
        if (sameColumn && gap >= -2 && gap <= at.height + 4 && gap < belowGap) {
            belowGap = gap;
            below = sibling;
        }
    }
    return beside != nullptr ? beside : below;
}

// The spin buttons that step a field sit just right of it and read the field's label.
void nameSpinOf(wxWindow& field, const wxString& name) {
    const wxRect at = field.GetRect();
    for (wxWindow* sibling : field.GetParent()->GetChildren()) {
        const wxRect box = sibling->GetRect();
        if (dynamic_cast<wxSpinButton*>(sibling) != nullptr && box.y < at.GetBottom() &&
            box.GetBottom() > at.y && box.x >= at.GetRight() && box.x - at.GetRight() <= at.height)
            AccessibleName::set(*sibling, name);
    }
}

void tieLabel(wxStaticText& label) {
    GtkWidget* widget = label.GetHandle();
    if (widget == nullptr || !GTK_IS_LABEL(widget) || label.GetLabel().empty())
        return;
    wxWindow* field = fieldOf(label);
    GtkWidget* target = field != nullptr ? field->GetConnectWidget() : nullptr;
    if (gtk_label_get_mnemonic_widget(GTK_LABEL(widget)) != target)
        gtk_label_set_mnemonic_widget(GTK_LABEL(widget), target);
    if (field != nullptr)
        nameSpinOf(*field, wxControl::RemoveMnemonics(label.GetLabel()));
}

} // namespace

void LabelTies::tie(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            tieLabel(*label);
        else
            tie(*child);
    }
}

} // namespace talvor
