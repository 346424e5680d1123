#include "dialogs/wx/DlgOptionsFileAssociation.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <wx/stattext.h>

namespace talvor {

namespace {

wxCheckBoxState checkOf(int state) {
    return state == 1 ? wxCHK_CHECKED : state == 2 ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED;
}

int stateOf(wxCheckBoxState check) {
    return check == wxCHK_CHECKED ? 1 : check == wxCHK_UNDETERMINED ? 2 : 0;
}

struct RowData : wxClientData {
    explicit RowData(std::size_t row) : row(row) {}
    std::size_t row;
};

} // namespace

DlgOptionsFileAssociation::DlgOptionsFileAssociation(wxWindow* parent, AdmFileTypes& fileTypes,
                                                     DesktopIntegration& desktop)
    : DlgOptionsBase(parent, loadResourceString(resources::IDS_FILE_ASSOCIATION)),
      values_(fileTypes, desktop) {
    setHelpTopic("OptionDocType.html");
    auto* typesLabel =
        new wxStaticText(this, 1247, wxString::FromUTF8(loadResourceString(resources::IDS_TYPES)));
    list_ = new wxTreeListCtrl(this, 1077, wxDefaultPosition, wxDefaultSize,
                               wxTL_SINGLE | wxTL_CHECKBOX | wxTL_3STATE | wxTL_NO_HEADER);
    // A mixed check is the desktop's state, never one a click makes: one click sets a clear or
    // mixed check and clears a set one. The check box stands in a column of its own and the name beside it as
    // plain text: the toolkit reads a row's name to assistive tools only from a text column.
    list_->AppendColumn(wxString(), 28);
    list_->AppendColumn(wxString::FromUTF8(loadResourceString(resources::IDS_TYPES)), 400);
    auto* extensionLabel =
        new wxStaticText(this, 1241, wxString::FromUTF8(loadResourceString(resources::IDS_EXTENSION)));
    extensions_ = new wxTextCtrl(this, 271, wxString());
    extensions_->SetEditable(false);

    placeControlDlu(typesLabel, 4, 4, 100, 10, 3);
    placeControlDlu(list_, 4, 16, 292, 104, 15);
    placeControlDlu(extensionLabel, 4, 126, 50, 10, 9);
    placeControlDlu(extensions_, 56, 124, 240, 13, 13);

    list_->Bind(wxEVT_TREELIST_SELECTION_CHANGED, [this](wxTreeListEvent&) { showSelected(); });
    extensions_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const int row = selectedRow();
        if (row >= 0)
            values_.setExtensions(static_cast<std::size_t>(row), extensions_->GetValue().utf8_string());
    });
    values_.fromTypes();
    showValues();
}

void DlgOptionsFileAssociation::showSelected() {
    const int row = selectedRow();
    if (row < 0) {
        extensions_->ChangeValue(wxString());
        extensions_->SetEditable(false);
        return;
    }
    const FileAssociationRow& data = values_.rows()[static_cast<std::size_t>(row)];
    extensions_->ChangeValue(wxString::FromUTF8(data.extensions));
    extensions_->SetEditable(!data.readOnly);
}

int DlgOptionsFileAssociation::selectedRow() const {
    const wxTreeListItem item = list_->GetSelection();
    if (!item.IsOk())
        return -1;
    const auto* data = static_cast<RowData*>(list_->GetItemData(item));
    return data != nullptr ? static_cast<int>(data->row) : -1;
}

void DlgOptionsFileAssociation::selectRow(std::size_t row) {
    std::size_t index = 0;
    for (wxTreeListItem item = list_->GetFirstItem(); item.IsOk(); item = list_->GetNextItem(item), ++index) {
        if (index == row) {
            list_->Select(item);
            showSelected();
            return;
        }
    }
}

void DlgOptionsFileAssociation::readControls() {
    for (wxTreeListItem item = list_->GetFirstItem(); item.IsOk(); item = list_->GetNextItem(item))
        if (const auto* data = static_cast<RowData*>(list_->GetItemData(item)))
            values_.setState(data->row, stateOf(list_->GetCheckedState(item)));
}

void DlgOptionsFileAssociation::showValues() {
    list_->DeleteAllItems();
    for (std::size_t row = 0; row < values_.rows().size(); ++row) {
        const FileAssociationRow& data = values_.rows()[row];
        const wxTreeListItem item =
            list_->AppendItem(list_->GetRootItem(), wxString(), -1, -1, new RowData(row));
        list_->SetItemText(item, 1, wxString::FromUTF8(data.name));
        list_->CheckItem(item, checkOf(data.state));
    }
    extensions_->ChangeValue(wxString());
    extensions_->SetEditable(false);
}

} // namespace talvor
