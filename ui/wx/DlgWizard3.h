#pragma once

#include "ui/wx/CSeparator.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/button.h>
#include <wx/notebook.h>

// The tabbed frame: one tab per page, OK and Cancel, at a fixed size. Pages are made with
// pageParent() (the notebook) as parent; the frame does not delete them.
namespace talvor {

class DlgWizard3 : public ZemitDialog {
public:
    DlgWizard3(wxWindow* parent, const wxString& title);

    wxWindow* pageParent() { return tabs_; }
    void addPage(DlgWizardPane* page);
    // Shows the tab's page and focuses it; a negative index takes the selected tab (the first when
    // none is selected).
    virtual void showPage(int index);
    bool showHelp() override;
    // A title given later names the page tabs too.
    void SetTitle(const wxString& title) override;

    wxNotebook* tabs() const { return tabs_; }

private:
    CSeparator* separator_;
    wxButton* ok_;
    wxButton* cancel_;
    wxNotebook* tabs_;
};

} // namespace talvor
