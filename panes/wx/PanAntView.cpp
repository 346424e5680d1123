/*
 * Lists the targets of an Ant build file in a tree and runs or opens the selected one. refresh()
 * reads the file into targets_ and gives each tree item its index there; selectedTarget() follows
 * that index back, and the commands, the menu and the double-click go through it. path_ and stamp_
 * remember which file was looked at and in what state, so that checkChanged(), called on focus,
 * can tell whether to read it again. Items and targets_ must be replaced together, or an index
 * would name the wrong target.
 */
#include "panes/wx/PanAntView.h"

#include "core/ResourceStrings.h"
#include "project/build/AntBuild.h"
#include "project/model/AdmProject.h"
#include "resources/StringTable.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/ResourceText.h"

#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace talvor {

namespace {

// A target item's record: its place in the list read.
struct TargetData : wxTreeItemData {
    explicit TargetData(std::size_t at) : index(at) {}
    std::size_t index;
};

// The target image: red rings on white.
wxBitmap targetImage() {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxColour red(200, 30, 30);
    // Painted from the largest disc to the smallest, each covering the middle of the one before:
    // red stays visible between radius 7 and 5, and again between 3 and 1.
    for (const auto& [radius, colour] :
         {std::pair{7, red}, std::pair{5, *wxWHITE}, std::pair{3, red}, std::pair{1, *wxWHITE}}) {
        dc.SetBrush(wxBrush(colour));
        dc.DrawCircle(8, 8, radius);
    }
    // The bitmap must be out of the DC before it is handed on.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

PanAntView::PanAntView(wxWindow* parent, DocumentHost& documents, Hooks hooks)
    : wxPanel(parent, wxID_ANY), documents_(documents), hooks_(std::move(hooks)), images_(16, 16, true, 1) {
    tree_ = new PackageManagerTreeCtrl(this, kTreeId,
                                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    AccessibleParts::nameWindow(*tree_, "Ant targets");
    // The root is hidden and serves as the parent of the targets, which then look like top-level
    // items.
    tree_->AddRoot(wxEmptyString);
    images_.Add(targetImage());
    // SetImageList() leaves the ownership with this panel, unlike AssignImageList().
    tree_->SetImageList(&images_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree_, 1, wxEXPAND);
    SetSizer(sizer);
    bindHelpKey(*this, "Ant.html");

    tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent&) { runSelected(); });
    tree_->Bind(wxEVT_TREE_ITEM_MENU, &PanAntView::onItemMenu, this);
    const auto focus = [this](wxFocusEvent& event) {
        checkChanged();
        event.Skip();
    };
    tree_->Bind(wxEVT_SET_FOCUS, focus);
    Bind(wxEVT_SET_FOCUS, focus);
}

PanAntView::~PanAntView() {
    // images_ is a member and dies before the base class destroys the child windows, so the tree
    // must let go of it first.
    tree_->SetImageList(nullptr);
}

void PanAntView::empty() {
    tree_->DeleteChildren(tree_->GetRootItem());
    targets_.clear();
}

std::string PanAntView::pathForActiveProject() const {
    AdmProject* project = hooks_.activeProject ? hooks_.activeProject() : nullptr;
    return project != nullptr ? AntBuild::buildXmlPath(*project) : std::string();
}

void PanAntView::refresh() {
    empty();
    AdmProject* project = hooks_.activeProject ? hooks_.activeProject() : nullptr;
    bool listed = false;
    if (project != nullptr) {
        path_ = AntBuild::buildXmlPath(*project);
        // Taken before reading: a save while the file is read shows on the next focus.
        stamp_ = readFileStamp(path_);
        if (stamp_) {
            AntTargetList list = AntTargetReader::read(path_);
            ++loads_;
            targets_ = std::move(list.targets);
            listed = list.valid;
        }
    } else {
        // With no active project the old path stays, and its present stamp is noted so that the
        // next focus does not take an earlier save for a new one.
        stamp_ = path_.empty() ? std::nullopt : readFileStamp(path_);
    }
    const wxTreeItemId root = tree_->GetRootItem();
    for (std::size_t i = 0; i < targets_.size(); ++i)
        tree_->AppendItem(root, wxString::FromUTF8(targets_[i].name), 0, 0, new TargetData(i));
    // This item carries no TargetData, which is how selectedTarget() tells it from a target.
    if (!listed)
        tree_->AppendItem(root, resourceText(resources::IDS_NO_VALID_BUILD_XML_FOUND));
}

void PanAntView::checkChanged() {
    if (const std::string active = pathForActiveProject(); !active.empty())
        path_ = active;
    if (path_.empty())
        return;
    const std::optional<FileStamp> now = readFileStamp(path_);
    // A file that has gone leaves the old list standing; one that has appeared since differs from
    // the empty stamp and is read.
    if (now && now != stamp_)
        refresh();
}

// The pointer leads into targets_ and is good until the next refresh() or empty().
const AntTarget* PanAntView::selectedTarget() const {
    const wxTreeItemId item = tree_->GetSelection();
    if (!item.IsOk())
        return nullptr;
    const auto* data = dynamic_cast<const TargetData*>(tree_->GetItemData(item));
    return data != nullptr && data->index < targets_.size() ? &targets_[data->index] : nullptr;
}

bool PanAntView::commandEnabled(unsigned command) const {
    switch (command) {
    case kRunTarget:
        // Without an antRunning hook, Ant counts as not running.
        return selectedTarget() != nullptr && !(hooks_.antRunning && hooks_.antRunning());
    case kGoToDefinition:
        return selectedTarget() != nullptr;
    case kRefresh:
        return true;
    default:
        return false;
    }
}

// True means that the command belongs to this view, even if nothing was selected and so nothing
// happened.
bool PanAntView::runCommand(unsigned command) {
    switch (command) {
    case kRunTarget:
        runSelected();
        return true;
    case kGoToDefinition:
        openAtSelected();
        return true;
    case kRefresh:
        refresh();
        return true;
    default:
        return false;
    }
}

void PanAntView::runSelected() {
    // Only a target runs: the placeholder's text is no target name.
    const AntTarget* target = selectedTarget();
    if (target == nullptr)
        return;
    // Shown first, also while an earlier run goes on: that run is what the user then sees.
    if (hooks_.showAntOutput)
        hooks_.showAntOutput();
    if (hooks_.runTarget)
        hooks_.runTarget(target->name);
}

void PanAntView::openAtSelected() {
    const AntTarget* target = selectedTarget();
    if (target == nullptr)
        return;
    // Copied before the document is opened, so that target is not needed afterwards, when a
    // refresh may have replaced targets_.
    const int line = target->line;
    const DocumentHost::DocumentId id = documents_.open(path_, "", nullptr);
    if (id != 0)
        documents_.gotoLine(id, std::max(line - 1, 0));
}

wxMenu* PanAntView::createMenu() const {
    if (!tree_->GetSelection().IsOk())
        return nullptr;
    auto* menu = new wxMenu;
    for (const auto& [command, label] : {std::pair{kRunTarget, resources::IDS_RUN_TARGET_33537},
                                         std::pair{kGoToDefinition, resources::IDS_GO_TO_DEFINITION_33536},
                                         std::pair{kRefresh, resources::IDS_REFRESH_33426}}) {
        wxMenuItem* item = menu->Append(CommandBars::windowId(command), resourceText(label));
        item->Enable(commandEnabled(command));
    }
    return menu;
}

void PanAntView::onItemMenu(wxTreeEvent& event) {
    // The menu is built from the selection, so the clicked item has to be selected first.
    if (event.GetItem().IsOk())
        tree_->SelectItem(event.GetItem());
    std::unique_ptr<wxMenu> menu(createMenu());
    if (menu == nullptr)
        return;
    const int chosen =
        GetPopupMenuSelectionFromUser(*menu, ScreenToClient(tree_->ClientToScreen(event.GetPoint())));
    // Asked again after the menu has closed, because Ant may have started in the meantime. A
    // dismissed menu matches none of the commands.
    for (unsigned command : {kRunTarget, kGoToDefinition, kRefresh})
        if (CommandBars::windowId(command) == chosen && commandEnabled(command))
            runCommand(command);
}

} // namespace talvor
