#pragma once

#include "dialogs/OptionsPageValues.h"
#include "ui/wx/DlgWizardPane.h"

#include <wx/button.h>

#include <string>

// The page base of the Options dialog: a page over one values record, with "Restore to default"
// (147) in its lower right corner. The dialog reads every page's controls into its record before
// the save; Restore puts the record's defaults into the controls only.
namespace talvor {

class DlgOptionsBase : public DlgWizardPane {
public:
    static constexpr int kRestoreButton = 147;

    DlgOptionsBase(wxWindow* parent, const std::string& name);

    void setName(const std::string& name) { name_ = name; }
    std::string getName() const { return name_; }

    virtual OptionsPageValues& values() = 0;
    // Controls into the record, and the record into the controls.
    virtual void readControls() = 0;
    virtual void showValues() = 0;
    // Called for every page when the dialog is cancelled.
    virtual void cancelPage() {}
    // After a save: the page shows what the save made of its values.
    virtual void afterSave() {}
    void restoreDefaults();

    wxButton* restoreButton() const { return restore_; }

protected:
    // Restore's own steps after the record's defaults are shown (the Ant page checks again).
    virtual void onRestored() {}

private:
    std::string name_;
    wxButton* restore_;
};

} // namespace talvor
