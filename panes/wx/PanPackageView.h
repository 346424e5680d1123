#pragma once

#include "panes/PackageTreeModel.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "panes/wx/WxTreePort.h"
#include "symbols/ClassInfo.h"

#include <wx/panel.h>

#include <functional>
#include <memory>

// The package tree of the package pane (PackageTreeModel). A click on a package shows its classes
// in the pane's outline (after its warning rule ran); a click on the library lists the runtime's
// packages once.
namespace talvor {

class PanOutlines;

class PanPackageView : public wxPanel {
public:
    static constexpr int kTreeId = 188;

    PanPackageView(wxWindow* parent, PanOutlines& outline, wxWindowID id = wxID_ANY);
    // The keys go straight to the tree, not by way of the panel around it.
    void SetFocus() override;

    // Parses the project's outdated sources first; null shows "(No Active Project)".
    void showProject(AdmProject* project);
    AdmProject* project() const { return model_->project(); }
    // Selects the package's item and shows its classes; false when it has none.
    bool selectPackage(const PackageInfo& package);
    // Switch to Package View: selects the item of the folder's package and shows its classes, or with
    // no folder (or none listed for it) the project's item; the tree takes the focus. False when the
    // tree shows no project.
    bool locate(const AdmFolder* folder);
    // Selects the package of the class and the class's item below; false when either is missing.
    bool selectClass(ClassInfo& cls);
    // The click on an item: the library, a package, the project.
    void clickItem(TreePort::Node item);
    void runCommand(unsigned command);
    // The shown project's folders changed (one renamed, added or gone): after the current event,
    // once however many came, the tree drops the packages no folder holds and lists the new ones;
    // a class list of a package that went is emptied.
    void refreshPackagesLater();
    // New Class and New Interface: the folder of the selected package (else the project's first
    // source root) goes to the handler, which runs the wizard.
    using NewTypeHandler = std::function<void(bool isInterface, AdmFolder& target)>;
    void setNewTypeHandler(NewTypeHandler handler) { newType_ = std::move(handler); }
    // That folder; nullptr without a project or source root.
    AdmFolder* newTypeTarget() const;
    // Switch to Project Manager: the project pane is shown with the item selected there (the
    // project, or the package's source folder; nullptr: nothing to select).
    using ProjectManagerSwitch = std::function<void(const AdmBase* item)>;
    void setProjectManagerSwitch(ProjectManagerSwitch handler) { toProjectManager_ = std::move(handler); }

    PackageTreeModel& model() { return *model_; }
    PackageManagerTreeCtrl& tree() { return *tree_; }

private:
    void onSelected(wxTreeEvent& event);
    void onItemMenu(wxTreeEvent& event);

    PanOutlines& outline_;
    PackageManagerTreeCtrl* tree_ = nullptr;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<PackageTreeModel> model_;
    NewTypeHandler newType_;
    ProjectManagerSwitch toProjectManager_;
    bool refreshQueued_ = false;
};

} // namespace talvor
