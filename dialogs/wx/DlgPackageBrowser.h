#pragma once

#include "dialogs/PackageBrowserModel.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "panes/wx/WxTreePort.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <memory>
#include <string>
#include <vector>

// "Package Browser": the project's packages split at their dots; mode 1 picks a class, mode 2 adds
// an interface to a list, mode 3 picks a package. OK ends the dialog in every mode; the result is
// empty when nothing fitting was selected.
namespace talvor {

class DlgPackageBrowser : public ZemitDialog {
public:
    static constexpr int kTreeId = 300;

    // catalog may be null (an empty tree); targetList is what mode 2 appends to.
    DlgPackageBrowser(wxWindow* parent, PackageCatalog* catalog, int mode, const std::string& preset,
                      std::vector<std::string>* targetList = nullptr);

    const std::string& getSelection() const { return selection_; }
    // OK: reads the selected node into the result (or the target list), ends with OK.
    void onOK();

    PackageManagerTreeCtrl& tree() { return *tree_; }
    PackageBrowserModel& model() { return *model_; }
    wxButton* okButton() const { return ok_; }

private:
    void onItemExpanding(wxTreeEvent& event);

    PackageManagerTreeCtrl* tree_;
    wxButton* ok_;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<PackageBrowserModel> model_;
    std::vector<std::string>* targetList_;
    std::string selection_;
};

} // namespace talvor
