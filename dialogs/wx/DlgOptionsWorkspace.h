#pragma once

#include "dialogs/WorkspaceOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

// The Workspace page: save and build prompts, the project tree's filters, the last files and the
// two auto-save intervals.
namespace talvor {

class DlgOptionsWorkspace : public DlgOptionsBase {
public:
    DlgOptionsWorkspace(wxWindow* parent, const CGlobalSetting& settings);

    OptionsPageValues& values() override { return values_; }
    void readControls() override;
    void showValues() override;

    wxChoice* workspaceInterval() const { return workspaceInterval_; }
    wxChoice* documentInterval() const { return documentInterval_; }

private:
    WorkspaceOptions values_;
    wxCheckBox* saveBeforeExit_;
    wxCheckBox* promptForBuild_;
    wxCheckBox* externalFiles_;
    wxCheckBox* lastFiles_;
    wxCheckBox* compatibleFiles_;
    wxChoice* workspaceInterval_;
    wxChoice* documentInterval_;
};

} // namespace talvor
