#pragma once

#include "dialogs/InterfaceTreeModel.h"
#include "dialogs/wx/CheckBoxTreeCtrl.h"
#include "panes/wx/WxTreePort.h"
#include "ui/wx/DlgWizardPane.h"

#include <wx/checkbox.h>

#include <memory>

// The class wizard's second page: the project's packages with their interfaces, each with a check
// box, and whether the interfaces' abstract methods get stubs.
namespace talvor {

class DlgClassInterface : public DlgWizardPane {
public:
    // catalog null: an empty tree.
    DlgClassInterface(wxWindow* parent, PackageCatalog* catalog);

    std::vector<std::string> getCheckedClasses() const { return model_->getCheckedClasses(); }
    bool createInheritedAbstractMethods() const { return abstractMethods_->GetValue(); }

    // While the project's index is read the tree is disabled and the description says so; once it
    // is read the tree is filled again.
    void setReading(const wxString& text);
    void setRead();
    bool reading() const { return !readDescription_.empty(); }

    CheckBoxTreeCtrl& tree() { return *tree_; }
    InterfaceTreeModel& model() { return *model_; }
    wxCheckBox* abstractMethodsBox() const { return abstractMethods_; }

private:
    CheckBoxTreeCtrl* tree_;
    wxCheckBox* abstractMethods_;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<InterfaceTreeModel> model_;
    // The description while the index is read; empty otherwise.
    wxString readDescription_;
};

} // namespace talvor
