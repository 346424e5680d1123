/*
 * Shows the program's file types as rows with a three-state check and lets the user edit the
 * extensions of the selected one. Everything hangs on one rule: a list row's number is also its
 * index in values_.rows(). Extensions are written to values_ while typing, but the checks are
 * collected only in readControls.
 */
#include "dialogs/wx/DlgOptionsFileAssociation.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"
#include "ui/wx/CheckCellRenderer.h"

#include <wx/stattext.h>

namespace talvor {

DlgOptionsFileAssociation::DlgOptionsFileAssociation(wxWindow* parent, AdmFileTypes& fileTypes,
                                                     DesktopIntegration& desktop)
    : DlgOptionsBase(parent, loadResourceString(resources::IDS_FILE_ASSOCIATION)),
      values_(fileTypes, desktop) {
    setHelpTopic("OptionDocType.html");
    auto* typesLabel =
        new wxStaticText(this, 1247, wxString::FromUTF8(loadResourceString(resources::IDS_TYPES)));
    list_ =
        new wxDataViewListCtrl(this, 1077, wxDefaultPosition, wxDefaultSize, wxDV_SINGLE | wxDV_NO_HEADER);
    // The check stands in a column of its own and the name beside it as plain text: assistive tools
    // read the check's state from the one and the row's name from the other.
    list_->AppendColumn(new wxDataViewColumn(wxString(), new CheckCellRenderer, 0, 28), "long");
    list_->AppendTextColumn(wxString::FromUTF8(loadResourceString(resources::IDS_TYPES)),
                            wxDATAVIEW_CELL_INERT, 400);
    AccessibleName::set(*list_, typesLabel->GetLabel());
    auto* extensionLabel =
        new wxStaticText(this, 1241, wxString::FromUTF8(loadResourceString(resources::IDS_EXTENSION)));
    extensions_ = new wxTextCtrl(this, 271, wxString());
    // Locked until a row is selected; showSelected then decides row by row.
    extensions_->SetEditable(false);

    placeControlDlu(typesLabel, 4, 4, 100, 10, 3);
    placeControlDlu(list_, 4, 16, 292, 104, 15);
    placeControlDlu(extensionLabel, 4, 126, 50, 10, 9);
    placeControlDlu(extensions_, 56, 124, 240, 13, 13);

    list_->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) { showSelected(); });
    // Runs for the user's typing. The page itself fills the box with ChangeValue, which sends no
    // text event, so showing a row does not write it back.
    extensions_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const int row = selectedRow();
        if (row >= 0)
            values_.setExtensions(static_cast<std::size_t>(row), extensions_->GetValue().utf8_string());
    });
    // The rows must be loaded before showValues can list them.
    values_.fromTypes();
    showValues();
}

// With no row selected the box is emptied and locked, so that no text can be typed that belongs to
// no type.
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

// The list's rows are the values' rows, in the same order.
int DlgOptionsFileAssociation::selectedRow() const {
    const int row = list_->GetSelectedRow();
    return row >= 0 && static_cast<std::size_t>(row) < values_.rows().size() ? row : -1;
}

// A row beyond the list is ignored. The extensions box is refreshed by a direct call, not left to
// the selection event.
void DlgOptionsFileAssociation::selectRow(std::size_t row) {
    if (row >= static_cast<std::size_t>(list_->GetItemCount()))
        return;
    list_->SelectRow(static_cast<unsigned>(row));
    showSelected();
}

// Column 0 holds the check. A row beyond the list reads as 0, the same as a clear check.
int DlgOptionsFileAssociation::checkState(std::size_t row) const {
    if (row >= static_cast<std::size_t>(list_->GetItemCount()))
        return 0;
    wxVariant value;
    list_->GetValue(value, static_cast<unsigned>(row), 0);
    return CheckCellRenderer::stateOf(value);
}

// Takes only the checks, as the extensions are already in values_.
void DlgOptionsFileAssociation::readControls() {
    for (std::size_t row = 0; row < values_.rows().size(); ++row)
        values_.setState(row, checkState(row));
}

// Rebuilds the list from nothing, which drops the selection; the box is therefore emptied and
// locked at the end.
void DlgOptionsFileAssociation::showValues() {
    list_->DeleteAllItems();
    for (const FileAssociationRow& data : values_.rows()) {
        wxVector<wxVariant> cells;
        // The cells follow the order of the columns, and the check has to be a long to match the
        // type its column was declared with.
        cells.push_back(wxVariant(static_cast<long>(data.state)));
        cells.push_back(wxVariant(wxString::FromUTF8(data.name)));
        list_->AppendItem(cells);
    }
    extensions_->ChangeValue(wxString());
    extensions_->SetEditable(false);
}

} // namespace talvor
