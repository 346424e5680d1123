#pragma once

#include "dialogs/AntOptions.h"
#include "dialogs/AntVersionCheck.h"
#include "dialogs/wx/DlgOptionsBase.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

// The Ant page: the Ant beside the program or a home of the user's, the three flags, and the
// version of the chosen Ant. The check runs only after the user changed the choice (never when the
// page opens, which shows the last result of this run of the program), on a worker.
namespace talvor {

class DlgOptionsAnt : public DlgOptionsBase {
public:
    DlgOptionsAnt(wxWindow* parent, const CGlobalSetting& settings, platform::UiPoster& ui);

    OptionsPageValues& values() override { return values_; }
    void readControls() override;
    void showValues() override;

    // Starts a check of the Ant the controls name.
    void checkAntHome();
    wxStaticText* versionLabel() const { return version_; }
    AntVersionCheck& versionCheck() { return *check_; }

protected:
    void onRestored() override;

private:
    void enableHome();

    AntOptions values_;
    std::unique_ptr<AntVersionCheck> check_;
    wxRadioButton* defaultAnt_;
    wxRadioButton* userAnt_;
    wxTextCtrl* home_;
    wxButton* browse_;
    wxStaticText* version_;
    wxCheckBox* quiet_;
    wxCheckBox* verbose_;
    wxCheckBox* keepGoing_;
    wxString homeAtFocus_;
};

} // namespace talvor
