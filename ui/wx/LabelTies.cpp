#include "ui/wx/LabelTies.h"

#include "platform/wx/AccessibleName.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <limits>
#include <unordered_set>
#include <vector>

namespace talvor {

namespace {

// A field a label may name: one the keyboard reaches and that carries no caption of its own.
bool nameable(wxWindow* control) {
    // Fields typed or chosen in: a tree or list below a heading keeps its own reading.
    if (dynamic_cast<wxTextCtrl*>(control) == nullptr && dynamic_cast<wxChoice*>(control) == nullptr &&
        dynamic_cast<wxComboBox*>(control) == nullptr && dynamic_cast<wxComboCtrl*>(control) == nullptr)
        return false;
    return control->IsShown() && dynamic_cast<wxStaticText*>(control) == nullptr &&
           dynamic_cast<wxPanel*>(control) == nullptr && dynamic_cast<wxAnyButton*>(control) == nullptr &&
           dynamic_cast<wxCheckBox*>(control) == nullptr && control->AcceptsFocusFromKeyboard();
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

// The fields of the labels among one window's children.
void tieChildren(wxWindow& window) {
    std::vector<wxStaticText*> labels;
    for (wxWindow* child : window.GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr && !label->GetLabel().empty())
            labels.push_back(label);
    }
    if (labels.empty())
        return;
    // wx ties a label to the next control that takes the keyboard among its siblings: each label goes
    // just before its field, one beside no field (or whose field another label names) after the
    // last control. The controls keep their order, so the Tab order stays.
    std::unordered_set<wxWindow*> named;
    std::vector<wxStaticText*> unbound;
    for (wxStaticText* label : labels) {
        wxWindow* field = fieldOf(*label);
        if (field == nullptr || !named.insert(field).second) {
            unbound.push_back(label);
            continue;
        }
        label->MoveBeforeInTabOrder(field);
        nameSpinOf(*field, wxControl::RemoveMnemonics(label->GetLabel()));
    }
    for (wxStaticText* label : unbound) {
        wxWindow* last = window.GetChildren().GetLast()->GetData();
        if (last != label)
            label->MoveAfterInTabOrder(last);
    }
}

} // namespace

void LabelTies::tie(wxWindow& window) {
    tieChildren(window);
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsTopLevel() && dynamic_cast<wxStaticText*>(child) == nullptr)
            tie(*child);
    }
}

} // namespace talvor
