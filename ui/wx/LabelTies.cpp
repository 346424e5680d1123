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
#include <unordered_map>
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

// A browse button ("...") right of a field on its row is read by what it fills: "Browse" and the
// field's label (or its own name). A name the dialog gave the button itself stays.
void nameBrowseButtons(wxWindow& window, const std::unordered_map<wxWindow*, wxString>& labelOf) {
    for (wxWindow* button : window.GetChildren()) {
        auto* pressed = dynamic_cast<wxAnyButton*>(button);
        if (pressed == nullptr || pressed->GetLabel() != "...")
            continue;
        if (const wxString given = AccessibleName::of(*button); !given.empty() && given != "...")
            continue;
        const wxRect at = button->GetRect();
        wxWindow* field = nullptr;
        for (wxWindow* sibling : window.GetChildren()) {
            const wxRect box = sibling->GetRect();
            if (!nameable(sibling) || box.y >= at.GetBottom() || box.GetBottom() <= at.y ||
                box.GetRight() > at.x)
                continue;
            if (field == nullptr || box.GetRight() > field->GetRect().GetRight())
                field = sibling;
        }
        if (field == nullptr)
            continue;
        auto found = labelOf.find(field);
        wxString what = found != labelOf.end() ? found->second : AccessibleName::of(*field);
        what.Trim().Trim(false);
        if (what.EndsWith(":"))
            what.RemoveLast();
        if (!what.empty())
            AccessibleName::set(*button, "Browse " + what);
    }
}

// The fields of the labels among one window's children.
void tieChildren(wxWindow& window) {
    std::vector<wxStaticText*> labels;
    // A blank label (a value not known yet) names nothing, as one beside no field.
    std::vector<wxStaticText*> unbound;
    for (wxWindow* child : window.GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            (label->GetLabel().empty() ? unbound : labels).push_back(label);
    }
    // wx ties a label to the next control that takes the keyboard among its siblings: each label goes
    // just before its field, one beside no field (or whose field another label names) after the
    // last control. The controls keep their order, so the Tab order stays.
    std::unordered_map<wxWindow*, wxString> named;
    for (wxStaticText* label : labels) {
        wxWindow* field = fieldOf(*label);
        if (field == nullptr || !named.emplace(field, wxControl::RemoveMnemonics(label->GetLabel())).second) {
            unbound.push_back(label);
            continue;
        }
        label->MoveBeforeInTabOrder(field);
        // Told to assistive tools as well: the toolkit skips a field that takes no keys now (a
        // greyed list) and ties the label to a control further on.
        AccessibleName::labelledBy(*field, *label);
        nameSpinOf(*field, wxControl::RemoveMnemonics(label->GetLabel()));
    }
    for (wxStaticText* label : unbound) {
        wxWindow* last = window.GetChildren().GetLast()->GetData();
        if (last != label)
            label->MoveAfterInTabOrder(last);
        AccessibleName::labelsNothing(*label);
    }
    nameBrowseButtons(window, named);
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
