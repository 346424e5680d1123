#pragma once

#include "panes/ClassTreeModel.h"
#include "panes/OutlineCommands.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "panes/wx/WxTreePort.h"

#include <wx/aui/auibar.h>
#include <wx/panel.h>

#include <functional>
#include <memory>

// The class view: a toolbar of the view options over a tree of the classes of one source file or
// one package (ClassTreeModel). A double-click or Go To Definition jumps to the declaration; the
// other commands of the context menu reach the host through its actions. Every model access takes
// the symbol database's write mutex, except applySymbolChanges, whose caller holds it.
namespace talvor {

class PanClassView : public wxPanel {
public:
    static constexpr int kTreeId = 137;

    // What the view asks of its host; an action not set does nothing.
    struct Actions {
        std::function<void(LSymbol& symbol)> gotoDefinition;
        std::function<void(LSymbol& method, bool collapse)> foldDefinition;
        std::function<void(LSymbol& field, ClassInfo& owner)> generateAccessors;
        std::function<void(LSymbol& symbol, unsigned command)> switchPane;
        // The focus step: the shown document re-parsed when it changed, the pending symbol changes
        // applied.
        std::function<void()> focusStep;
    };

    PanClassView(wxWindow* parent, bool inPackagePane, wxWindowID id = wxID_ANY);
    // The keys go to the tree, past the tool bar above it.
    void SetFocus() override;

    void setActions(Actions actions) { actions_ = std::move(actions); }
    Actions& actions() { return actions_; }
    void refreshFromSourceFile(SourceFileInfo* file);
    void refreshFromPackage(const antlr_improved::RefCount<PackageInfo>& package);
    antlr_improved::RefCount<PackageInfo> getShownPackage() const { return model_->shownPackage(); }
    // The caller holds the write mutex.
    void applySymbolChanges(const Delta& delta);
    // Selects the item (kNone clears the selection) when it is not the selected one.
    void selectTreeItem(TreePort::Node item);
    // Runs a command of the toolbar or the context menu on the selected item.
    void runCommand(unsigned command);
    // A key released in the tree: keypad * expands all, keypad - collapses all while Num Lock is on;
    // false when the key is not one of those.
    bool keyReleased(int keyCode, bool numLock);
    // F1: the class view's help page.
    bool showHelp();

    ClassTreeModel& model() { return *model_; }
    PackageManagerTreeCtrl& tree() { return *tree_; }
    wxAuiToolBar& toolbar() { return *toolbar_; }

private:
    void buildToolbar();
    void syncToolbar();
    void onUpdateUI(wxUpdateUIEvent& event);
    TreePort::Node selected() const;
    void onActivated(wxTreeEvent& event);
    void onItemMenu(wxTreeEvent& event);
    void onTool(wxCommandEvent& event);
    static OutlineCommands::Key keyOf(int keyCode);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onFocus(wxFocusEvent& event);

    bool inPackagePane_;
    wxAuiToolBar* toolbar_ = nullptr;
    PackageManagerTreeCtrl* tree_ = nullptr;
    std::unique_ptr<WxTreePort> port_;
    std::unique_ptr<ClassTreeModel> model_;
    Actions actions_;
};

} // namespace talvor
