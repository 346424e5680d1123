/*
 * Feeds the tags of a page to a TagTreeModel, which fills the tree control through a WxTreePort,
 * and does so under the symbols write mutex. An activated item travels the other way: the port
 * turns it into a node, the model gives its line and column, and the jump callback gets them once
 * the event is over.
 */
#include "panes/wx/PanTagView.h"

#include "panes/wx/OutlineImages.h"
#include "platform/SingleLock.h"
#include "resources/StringTable.h"
#include "symbols/SymbolsLockState.h"
#include "ui/wx/AccessibleParts.h"

#include <wx/sizer.h>

namespace talvor {

PanTagView::PanTagView(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    tree_ = new PackageManagerTreeCtrl(this, kTreeId,
                                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    AccessibleParts::nameWindow(*tree_, "Outline");
    tree_->AssignImageList(makeOutlineImages(OutlineStrip::TagView));
    port_ = std::make_unique<WxTreePort>(*tree_, nullptr);
    const char* placeholder = resources::findBuiltinString(resources::IDS_NO_VALID_DOCUMENT_SELECTED);
    // The model works on the port, so the port is made first; the header declares them in the same
    // order, so the model is destroyed before it.
    model_ = std::make_unique<TagTreeModel>(*port_, placeholder != nullptr ? placeholder : "???");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree_, 1, wxEXPAND);
    SetSizer(sizer);
    tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, &PanTagView::onActivated, this);
}

void PanTagView::refreshFromPage(const HtmlTagTree* tags) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    model_->fill(tags);
}

void PanTagView::selectTreeItem(TreePort::Node item) {
    const wxTreeItemId id = WxTreePort::itemOf(item);
    if (item == TreePort::kNone) {
        // A single-selection tree keeps its current item through UnselectAll.
        tree_->Unselect();
        tree_->UnselectAll();
    } else if (tree_->GetSelection() != id) {
        // A row that is already selected is left alone, so it neither scrolls nor selects again.
        tree_->SelectItem(id);
        tree_->EnsureVisible(id);
    }
}

void PanTagView::onActivated(wxTreeEvent& event) {
    int line = 0;
    int column = 0;
    const TreePort::Node item = WxTreePort::nodeOf(event.GetItem());
    if (!model_->jumpTarget(item, line, column)) {
        event.Skip();
        return;
    }
    tree_->SelectItem(event.GetItem());
    // After the click is over, so the editor the jump activates keeps the focus.
    CallAfter([this, line, column] {
        if (jump_)
            jump_(line, column);
    });
}

} // namespace talvor
