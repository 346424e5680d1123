/*
 * Shows a catalog's packages and interfaces as a tree with check boxes and hands back the checked
 * ones. InterfaceTreeModel decides what the tree holds and reaches the control through WxTreePort.
 * Expanding an item goes to the model first, then the children's check states are copied to the
 * control. setReading() locks the tree, and setRead() refills and unlocks it.
 */
#include "dialogs/wx/DlgClassInterface.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/WizardPictures.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

#include <wx/utils.h>

#include <utility>

namespace talvor {

DlgClassInterface::DlgClassInterface(wxWindow* parent, PackageCatalog* catalog) : DlgWizardPane(parent) {
    setCaption(wxString::FromUTF8(loadResourceString(resources::IDS_INTERFACE)));
    setDescription(
        wxString::FromUTF8(loadResourceString(resources::IDS_CHOOSE_INTERFACES_TO_BE_IMPLEMENTED)));
    setHelpTopic("CreateClassInt.html");
    // The callback uses model_, which is created further down, so it must not run before the
    // constructor has finished.
    tree_ = new CheckBoxTreeCtrl(
        this, 301, [this](const wxTreeItemId& item) { return model_->toggle(WxTreePort::nodeOf(item)); });
    tree_->AssignImageList(makeInterfaceImages());
    abstractMethods_ = new wxCheckBox(this, 1248, "Create inherited abstract methods");
    abstractMethods_->SetValue(true);
    setClientSizeDlu(300, 136);
    placeControlDlu(tree_, 4, 4, 292, 112, 15);
    // No label stands above the tree: it is read by the page's caption.
    AccessibleName::set(*tree_, caption());
    placeControlDlu(abstractMethods_, 4, 120, 200, 10, 12);
    port_ = std::make_unique<WxTreePort>(*tree_, nullptr);
    model_ = std::make_unique<InterfaceTreeModel>(*port_, catalog);
    tree_->Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) {
        wxBusyCursor wait;
        const TreePort::Node node = WxTreePort::nodeOf(event.GetItem());
        model_->onItemExpanding(node);
        // New interface items start unchecked.
        for (TreePort::Node child : port_->children(node))
            if (const int state = model_->stateOf(child); state != 0)
                tree_->SetItemState(WxTreePort::itemOf(child), state);
        event.Skip();
    });
    wxBusyCursor wait;
    model_->fillPackageTree();
}

void DlgClassInterface::setReading(const wxString& text) {
    // Only the first call keeps the description; a repeated call would otherwise save the reading
    // text as the original.
    if (!reading())
        readDescription_ = getDescription();
    setDescription(text);
    tree_->Disable();
}

void DlgClassInterface::setRead() {
    if (!reading())
        return;
    // Emptying the kept description is what makes reading() false again.
    setDescription(std::exchange(readDescription_, wxString()));
    wxBusyCursor wait;
    model_->fillPackageTree();
    tree_->Enable();
}

} // namespace talvor
