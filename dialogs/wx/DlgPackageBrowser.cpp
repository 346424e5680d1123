/*
 * Shows the packages in a tree whose content is decided by PackageBrowserModel, which reaches the
 * control through WxTreePort. The constructor builds the controls, then the port, then the model,
 * and fills the tree once. When setReading() finds the index still being read, a timer repeats the
 * question; the first tick that gets 0 stops the timer and fills the tree again. onOK() turns the
 * tree's caret into a result, in selection_ or in the caller's list, depending on the model's
 * mode.
 */
#include "dialogs/wx/DlgPackageBrowser.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/WizardPictures.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

#include <wx/utils.h>

namespace talvor {

DlgPackageBrowser::DlgPackageBrowser(wxWindow* parent, PackageCatalog* catalog, int mode,
                                     const std::string& preset, std::vector<std::string>* targetList)
    : ZemitDialog(parent, "Package Browser"), targetList_(targetList) {
    label_ = new wxStaticText(this, 296, wxString());
    tree_ = new PackageManagerTreeCtrl(this, kTreeId,
                                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    tree_->AssignImageList(makeBrowserImages());
    ok_ = new wxButton(this, wxID_OK);
    auto* cancel = new wxButton(this, wxID_CANCEL);
    // Just the labels change in this mode: both buttons keep their standard ids and their places.
    if (mode == PackageBrowserModel::kInterfaceMode) {
        ok_->SetLabel(wxString::FromUTF8(loadResourceString(resources::IDS_ADD_33783)));
        cancel->SetLabel(wxString::FromUTF8(loadResourceString(resources::IDS_CLOSE_33427)));
    }
    setClientSizeDlu(220, 250);
    // In dialog units the margins are 4 on each side: the tree ends at 4 + 212 = 216 of 220,
    // Cancel at 166 + 50 = 216, and OK at 112 + 50 = 162 leaves a gap of 4 before Cancel.
    placeControlDlu(label_, 4, 4, 212, 14, 3);
    placeControlDlu(tree_, 4, 18, 212, 206, 15);
    placeControlDlu(cancel, 166, 232, 50, 14, 12);
    placeControlDlu(ok_, 112, 232, 50, 14, 12);
    setDefaultButton(ok_);
    // The label above the tree says only what is being read: the tree is read by the window's title.
    AccessibleName::set(*tree_, GetTitle());

    // The model works through the port, so the port is made first; as port_ is also declared
    // first, the model is destroyed before it. The expanding handler uses model_ and is bound
    // after both exist.
    port_ = std::make_unique<WxTreePort>(*tree_, nullptr);
    model_ = std::make_unique<PackageBrowserModel>(*port_, catalog, mode);
    tree_->Bind(wxEVT_TREE_ITEM_EXPANDING, &DlgPackageBrowser::onItemExpanding, this);
    ok_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOK(); });
    {
        wxBusyCursor wait;
        model_->fillPackageTree();
        const TreePort::Node selected = model_->selectPreset(preset);
        if (selected != TreePort::kNone)
            tree_->EnsureVisible(WxTreePort::itemOf(selected));
    }
    // A timer without an owner sends its events to itself, so the handler is bound on the timer
    // and not on the dialog.
    readingWatch_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { readingWatched(); });
}

DlgPackageBrowser::~DlgPackageBrowser() {
    readingWatch_.Stop();
}

void DlgPackageBrowser::setReading(Reading reading) {
    reading_ = std::move(reading);
    // The parameter hides the method of the same name, hence this->. An empty function counts as
    // 0; then no watch is started and the tree filled by the constructor stands.
    if (const int what = this->reading(); what != 0) {
        label_->SetLabel(wxString::FromUTF8(loadResourceString(what)));
        readingWatch_.Start(kReadingWatchMs);
    }
}

void DlgPackageBrowser::readingWatched() {
    if (const int what = reading(); what != 0) {
        label_->SetLabel(wxString::FromUTF8(loadResourceString(what)));
        return;
    }
    // Stopped before the refill, so the tree is filled again once and not on each later tick.
    readingWatch_.Stop();
    label_->SetLabel(wxString());
    // The selected node by its texts from the top, found again in the tree filled anew; the tree keeps
    // the focus where it was.
    std::string path;
    // Walks from the caret upwards and puts each text in front: with "util" selected under "java"
    // the path is "util", then "java.util". This must come before the refill, as the old nodes do
    // not outlast it.
    for (TreePort::Node item = port_->caret(); item != TreePort::kNone; item = port_->parent(item))
        path = port_->text(item) + (path.empty() ? "" : "." + path);
    wxBusyCursor wait;
    model_->fillPackageTree();
    if (path.empty())
        return;
    if (const TreePort::Node selected = model_->selectPath(TreePort::kNone, path);
        selected != TreePort::kNone)
        tree_->EnsureVisible(WxTreePort::itemOf(selected));
}

void DlgPackageBrowser::onItemExpanding(wxTreeEvent& event) {
    wxBusyCursor wait;
    model_->onItemExpanding(WxTreePort::nodeOf(event.GetItem()));
    event.Skip();
}

void DlgPackageBrowser::onOK() {
    const TreePort::Node selected = port_->caret();
    // Cleared first, so the interface mode leaves it empty and a repeated call keeps no earlier
    // result.
    selection_.clear();
    if (model_->mode() == PackageBrowserModel::kInterfaceMode) {
        // Without a list nothing is added, yet the dialog still ends with OK.
        if (targetList_ != nullptr)
            model_->addInterfaceTo(selected, *targetList_);
    } else {
        selection_ = model_->resultFor(selected);
    }
    endDialog(wxID_OK);
}

} // namespace talvor
