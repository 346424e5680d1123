#pragma once

#include "ui/wx/CSeparator.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <vector>

// The page-tree frame: a tree of pages on the left, the selected page on the right under a title
// line, and OK, Cancel and Apply. Subclasses create their pages with pageParent() as parent, add
// them (sub-pages under the item a page returned) and select the first. Pages are not deleted here.
namespace talvor {

class DlgWizard2 : public ZemitDialog {
public:
    DlgWizard2(wxWindow* parent, const wxString& title);

    wxWindow* pageParent() { return this; }
    // Adds the page as the last child of the parent item (top level for an invalid id).
    wxTreeItemId addPage(DlgWizardPane* page, const wxTreeItemId& parent = wxTreeItemId());
    void showPage(DlgWizardPane* page);
    // The page of the selected tree item; nullptr when none is selected.
    DlgWizardPane* selectedPage() const;

    virtual void apply() {}
    virtual void onPageSelected();
    bool showHelp() override;

    wxTreeCtrl* pageTree() const { return tree_; }
    wxStaticText* titleText() const { return title_; }
    wxButton* applyButton() const { return apply_; }
    const std::vector<DlgWizardPane*>& pages() const { return pages_; }

private:
    std::vector<DlgWizardPane*> pages_;
    wxStaticText* title_;
    wxTreeCtrl* tree_;
    wxWindow* pageArea_;
    CSeparator* separator_;
    wxButton* ok_;
    wxButton* apply_;
    wxButton* cancel_;
    wxTreeItemId root_;
};

} // namespace talvor
