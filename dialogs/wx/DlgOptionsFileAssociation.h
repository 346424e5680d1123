#pragma once

#include "dialogs/FileAssociationOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"

#include <wx/dataview.h>
#include <wx/textctrl.h>

// The File Association page: the program's file types by name with a three-state check (the
// desktop opens all, some or none of the type's extensions with the program) and the extensions of
// the selected type, editable except for the program's own types. A click sets a clear or mixed
// check and clears a set one: a mixed check is only ever the desktop's.
namespace talvor {

class DlgOptionsFileAssociation : public DlgOptionsBase {
public:
    DlgOptionsFileAssociation(wxWindow* parent, AdmFileTypes& fileTypes, DesktopIntegration& desktop);

    OptionsPageValues& values() override { return values_; }
    FileAssociationOptions& associations() { return values_; }
    void readControls() override;
    void showValues() override;
    // The checks corrected after a failed association.
    void afterSave() override { showValues(); }

    wxDataViewListCtrl* list() const { return list_; }
    wxTextCtrl* extensions() const { return extensions_; }
    void selectRow(std::size_t row);
    // The check a row shows: 0 clear, 1 set, 2 mixed.
    int checkState(std::size_t row) const;

private:
    int selectedRow() const;
    void showSelected();

    FileAssociationOptions values_;
    wxDataViewListCtrl* list_;
    wxTextCtrl* extensions_;
};

} // namespace talvor
