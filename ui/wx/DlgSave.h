#pragma once

#include "project/workspace/DocumentHost.h"
#include "ui/SaveFilesPlan.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>

// "Save Files": the modified editor documents when the workspace closes, each checked to be saved.
// OK saves the checked ones and then discards the changes of the others; a save that fails or is
// cancelled is reported and the dialog stays open with nothing discarded. Discard All unchecks all
// and runs OK; Cancel changes nothing (the caller stops closing).
namespace talvor {

class DlgSave : public ZemitDialog {
public:
    DlgSave(wxWindow* parent, DocumentHost& host);

    wxCheckListBox* list() const { return list_; }
    const SaveFilesPlan& plan() const { return plan_; }
    // The tooltip's text now (the full path of the entry under the mouse).
    wxString tipText() const;
    // Runs OK; true when the dialog ended.
    bool runOk();

private:
    void onMotion(wxMouseEvent& event);

    SaveFilesPlan plan_;
    wxCheckListBox* list_;
    int tipEntry_ = -1;
};

} // namespace talvor
