#pragma once

#include "dialogs/FileAssociationOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"

#include <wx/textctrl.h>
#include <wx/treelist.h>

// The File Association page: the program's file types by name with a three-state check (the
// desktop opens all, some or none of the type's extensions with the program) and the extensions of
// the selected type, editable except for the program's own types.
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

    wxTreeListCtrl* list() const { return list_; }
    wxTextCtrl* extensions() const { return extensions_; }
    void selectRow(std::size_t row);

private:
    int selectedRow() const;
    void showSelected();

    FileAssociationOptions values_;
    wxTreeListCtrl* list_;
    wxTextCtrl* extensions_;
};

} // namespace talvor
