#pragma once

#include "dialogs/GeneralOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"
#include "dialogs/wx/OptionsNumberEdit.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

// The General page: default folder with its browser, start page, docking style, tab close buttons,
// silent reload, editor frames' toolbars and the two recent-list lengths.
namespace talvor {

class DlgOptionsGeneral : public DlgOptionsBase {
public:
    DlgOptionsGeneral(wxWindow* parent, const CGlobalSetting& settings);

    OptionsPageValues& values() override { return values_; }
    GeneralOptions& general() { return values_; }
    void readControls() override;
    void showValues() override;
    // What the save stored: a number typed beyond its range shows as the range's end.
    void afterSave() override { showValues(); }

    wxTextCtrl* defaultPath() const { return path_; }

private:
    void browse();

    GeneralOptions values_;
    wxTextCtrl* path_;
    wxCheckBox* startPage_;
    wxCheckBox* docking_;
    wxCheckBox* tabClose_;
    wxCheckBox* silentReload_;
    wxCheckBox* childToolbar_;
    OptionsNumberEdit recentFiles_;
    OptionsNumberEdit recentWorkspaces_;
};

} // namespace talvor
