#include "panes/wx/PanProperties.h"

#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

namespace talvor {

PanProperties::PanProperties(wxWindow* parent, UserPrompter& prompter, wxWindowID id)
    : wxPanel(parent, id), prompter_(prompter) {
    grid_ = new wxPropertyGridManager(this, 138, wxDefaultPosition, wxSize(50, 50),
                                      wxPG_SPLITTER_AUTO_CENTER | wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid_, 1, wxEXPAND);
    SetSizer(sizer);
    grid_->Bind(wxEVT_PG_CHANGING, &PanProperties::onChanging, this);
}

void PanProperties::fill(const std::vector<PropertyRow>& rows) {
    grid_->Clear();
    grid_->AddPage();
    wxPGProperty* general = nullptr;
    int index = 0;
    for (const PropertyRow& row : rows) {
        const wxString name = wxString::Format("row%d", index++);
        wxPGProperty* made = nullptr;
        if (row.category) {
            made = grid_->Append(new wxPropertyCategory(wxString::FromUTF8(row.caption), name));
            if (general == nullptr)
                general = made;
        } else {
            made = grid_->Append(
                new wxStringProperty(wxString::FromUTF8(row.caption), name, wxString::FromUTF8(row.value)));
            if (!row.editable)
                grid_->SetPropertyReadOnly(made, true);
        }
        if (!row.description.empty())
            grid_->SetPropertyHelpString(made, wxString::FromUTF8(row.description));
    }
    grid_->ExpandAll();
    grid_->Refresh();
}

void PanProperties::showItemProperties() {
    showingDocument_ = false;
    fill(propertiesOf(currentItem_, context_));
}

void PanProperties::showDocumentProperties(const std::string& path) {
    showingDocument_ = true;
    fill(documentPropertiesOf(path));
}

void PanProperties::onChanging(wxPropertyGridEvent& event) {
    // The grid never takes the value itself: a rename that works refills it from the model. The
    // veto is no failure to show (the rename reports its own).
    event.SetValidationFailureBehavior(0);
    event.Veto();
    if (showingDocument_ || currentItem_ == nullptr || event.GetProperty() == nullptr)
        return;
    const std::string caption = event.GetProperty()->GetLabel().utf8_string();
    const std::string value = event.GetValue().GetString().utf8_string();
    AdmBase* item = currentItem_;
    CallAfter([this, item, caption, value] {
        if (item != currentItem_)
            return;
        if (renameFromProperty(*item, caption, value, prompter_))
            showItemProperties();
    });
}

} // namespace talvor
