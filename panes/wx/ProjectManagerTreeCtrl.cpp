/*
 * Handles clipboard, drag and drop, delayed renaming and the first key press for a project tree
 * whose items come from a ProjectTreeBuilder and whose files a FileTransfer moves or copies. A
 * press records its row, button and place; motion and release compare against these to begin a
 * drag, arm a rename or finish a drop that came late. Paste and drop both end in dropInto, which
 * takes its target from the highlighted row or else the focused one, so a drop sets the highlight
 * before it and clears it after. The file work needs attach first.
 */
#include "panes/wx/ProjectManagerTreeCtrl.h"

#include "core/ResourceStrings.h"
#include "panes/FileTransfer.h"
#include "panes/FileUriList.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/ProjectTreeRules.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmGroup.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "ui/wx/TreeExpanderImages.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace talvor {

namespace {

const wxDataFormat& copiedFilesFormat() {
    static const wxDataFormat format("x-special/gnome-copied-files");
    return format;
}

// The caller owns the result: copyToClipboard hands it to a composite, which takes it over, while
// startDrag deletes it after the drag.
wxFileDataObject* fileListOf(const std::vector<std::string>& paths) {
    auto* files = new wxFileDataObject;
    for (const std::string& path : paths)
        files->AddFile(wxString::FromUTF8(path));
    return files;
}

std::vector<std::string> pathsOf(const wxFileDataObject& files) {
    std::vector<std::string> paths;
    for (const wxString& name : files.GetFilenames())
        paths.push_back(name.utf8_string());
    return paths;
}

} // namespace

// A node is the item's id pointer as a number, so it is good for as long as the item exists; an
// invalid item gives kNone.
TreePort::Node ProjectManagerTreeCtrl::nodeOf(const wxTreeItemId& id) {
    return id.IsOk() ? reinterpret_cast<TreePort::Node>(id.GetID()) : TreePort::kNone;
}

ProjectManagerTreeCtrl::ProjectManagerTreeCtrl(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxSize(50, 50), kStyle) {
    TreeExpanderImages::apply(*this);
    // Handlers bound here run before the control's own, which sees an event only when the handler
    // calls Skip. Several of them hold events back on purpose.
    Bind(wxEVT_TREE_BEGIN_DRAG, &ProjectManagerTreeCtrl::onBeginDrag, this);
    Bind(wxEVT_TREE_BEGIN_RDRAG, &ProjectManagerTreeCtrl::onBeginDrag, this);
    Bind(wxEVT_LEFT_DOWN, &ProjectManagerTreeCtrl::onButtonDown, this);
    Bind(wxEVT_RIGHT_DOWN, &ProjectManagerTreeCtrl::onButtonDown, this);
    Bind(wxEVT_MOTION, &ProjectManagerTreeCtrl::onMotion, this);
    Bind(wxEVT_LEFT_UP, &ProjectManagerTreeCtrl::onButtonUp, this);
    Bind(wxEVT_RIGHT_UP, &ProjectManagerTreeCtrl::onButtonUp, this);
    Bind(wxEVT_TREE_DELETE_ITEM, &ProjectManagerTreeCtrl::onDeleteItem, this);
    Bind(wxEVT_KEY_DOWN, &ProjectManagerTreeCtrl::onKeyDown, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        cancelRename();
        event.Skip();
    });
    renameTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // The pending item is forgotten before the checks, so one wait gives at most one rename.
        // Focus and selection may have changed during the wait, hence both are tested again.
        const wxTreeItemId item = renameItem_;
        renameItem_ = wxTreeItemId();
        wxArrayTreeItemIds selected;
        if (item.IsOk() && HasFocus() && GetSelections(selected) == 1 && selected[0] == item)
            EditLabel(item);
    });
}

ProjectManagerTreeCtrl::~ProjectManagerTreeCtrl() {
    renameTimer_.Stop();
    // The base class deletes the items after this part of the object is gone.
    Unbind(wxEVT_TREE_DELETE_ITEM, &ProjectManagerTreeCtrl::onDeleteItem, this);
}

void ProjectManagerTreeCtrl::cancelRename() {
    renameTimer_.Stop();
    renameItem_ = wxTreeItemId();
    renameCandidate_ = wxTreeItemId();
}

// Tells whether a left press on a label may lead to a rename: the same row was pressed before,
// longer ago than a double click lasts, and is the sole selection. With a double-click time of 400
// ms, presses at 0 and 600 qualify, presses at 0 and 300 do not. HasFocus is asked before the
// control has handled this press, so a click that merely brings the focus does not count.
bool ProjectManagerTreeCtrl::isSlowSecondClick(const wxTreeItemId& item, int flags,
                                               const wxMouseEvent& event) const {
    wxArrayTreeItemIds selected;
    const int doubleClickMs = std::max(1, wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this));
    return event.LeftDown() && item.IsOk() && (flags & wxTREE_HITTEST_ONITEMLABEL) != 0 &&
           !event.HasAnyModifiers() && HasFocus() && item == lastPressItem_ &&
           wxGetLocalTimeMillis() - lastPressMs_ > doubleClickMs && GetSelections(selected) == 1 &&
           selected[0] == item;
}

void ProjectManagerTreeCtrl::onKeyDown(wxKeyEvent& event) {
    cancelRename();
    // A tree of several selections has no current row once it is filled, and the control lets every
    // key pass by until it has one: a move then chooses the first row, End the last.
    if (GetFocusedItem().IsOk() || event.HasAnyModifiers() || !GetRootItem().IsOk()) {
        event.Skip();
        // The row the keyboard moved to is brought into view.
        CallAfter([this] {
            if (const wxTreeItemId row = GetFocusedItem(); row.IsOk())
                EnsureVisible(row);
        });
        return;
    }
    wxTreeItemId row;
    switch (event.GetKeyCode()) {
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
    case WXK_UP:
    case WXK_NUMPAD_UP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        row = GetRootItem();
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        row = GetRootItem();
        // Goes down through the last child of each expanded row, which ends at the lowest row on
        // show rather than inside a collapsed branch.
        while (IsExpanded(row) && GetLastChild(row).IsOk())
            row = GetLastChild(row);
        break;
    default:
        event.Skip();
        return;
    }
    SelectItem(row);
    EnsureVisible(row);
}

// Both objects are kept by address and must outlive their use here.
void ProjectManagerTreeCtrl::attach(ProjectTreeBuilder& builder, FileTransfer& transfer) {
    builder_ = &builder;
    transfer_ = &transfer;
}

void ProjectManagerTreeCtrl::sortChildrenBy(
    const wxTreeItemId& item, const std::function<int(TreePort::Node, TreePort::Node)>& compare) {
    // The comparison is in place just while SortChildren runs, since OnCompareItems has no other
    // way to receive it; at other times the base order applies.
    compare_ = compare;
    SortChildren(item);
    compare_ = nullptr;
}

int ProjectManagerTreeCtrl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
    if (compare_)
        return compare_(nodeOf(first), nodeOf(second));
    return wxTreeCtrl::OnCompareItems(first, second);
}

// ---- clipboard ----

bool ProjectManagerTreeCtrl::copyToClipboard(bool cut) {
    if (builder_ == nullptr)
        return false;
    wxBusyCursor busy;
    // The paths are gathered before the clipboard is opened, so it is not held during that work.
    // When there are none, the clipboard and the old cut marks are still cleared and the result is
    // false.
    const auto paths = FileTransfer::collectSelectedPaths(builder_->selectedItems());
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->Clear();
    cut_ = false;
    clearCutItems();
    if (paths) {
        // The same files are offered in two formats: the plain file list for programs that know
        // nothing else, and the copied-files text, which also says whether this was a cut. The
        // composite owns both parts, and the clipboard owns the composite after SetData.
        auto* both = new wxDataObjectComposite;
        both->Add(fileListOf(*paths), true);
        auto* copied = new wxCustomDataObject(copiedFilesFormat());
        const std::string text = FileUriList::encodeCopiedFiles({cut, *paths});
        copied->SetData(text.size(), text.data());
        both->Add(copied);
        wxTheClipboard->SetData(both);
        cut_ = cut;
        if (cut) {
            wxArrayTreeItemIds selected;
            GetSelections(selected);
            const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
            for (const wxTreeItemId item : selected) {
                SetItemTextColour(item, grey);
                // Remembered so that clearCutItems can give the row its normal colour back.
                cutItems_.push_back(item);
            }
        }
    }
    wxTheClipboard->Close();
    return paths.has_value();
}

bool ProjectManagerTreeCtrl::pasteFromClipboard() {
    if (builder_ == nullptr || !wxTheClipboard->Open())
        return false;
    std::vector<std::string> paths;
    bool cutByOthers = false;
    // The copied-files format is tried first because it carries the cut flag. The plain file list
    // is read when that gave no paths, and says nothing of a cut.
    if (wxTheClipboard->IsSupported(copiedFilesFormat())) {
        wxCustomDataObject copied(copiedFilesFormat());
        if (wxTheClipboard->GetData(copied)) {
            const std::string text(static_cast<const char*>(copied.GetData()), copied.GetSize());
            if (auto decoded = FileUriList::decodeCopiedFiles(text)) {
                paths = decoded->paths;
                cutByOthers = decoded->cut;
            }
        }
    }
    if (paths.empty() && wxTheClipboard->IsSupported(wxDF_FILENAME)) {
        wxFileDataObject files;
        if (wxTheClipboard->GetData(files))
            paths = pathsOf(files);
    }
    wxTheClipboard->Close();
    if (paths.empty())
        return false;
    // Either sign of a cut makes this a move: the flag kept by copyToClipboard or the one read
    // from the clipboard.
    const bool move = cut_ || cutByOthers;
    const bool done = dropInto(paths, move);
    // After a move that worked the paths on the clipboard are out of date, so it is emptied and a
    // second paste finds nothing. A failed move keeps the clipboard and the grey rows for another
    // try.
    if (move && done) {
        cut_ = false;
        clearCutItems();
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }
    return done;
}

bool ProjectManagerTreeCtrl::isShownCut(const wxTreeItemId& item) const {
    return std::find(cutItems_.begin(), cutItems_.end(), item) != cutItems_.end();
}

void ProjectManagerTreeCtrl::clearCutItems() {
    for (const wxTreeItemId& item : cutItems_)
        SetItemTextColour(item, wxNullColour);
    cutItems_.clear();
}

void ProjectManagerTreeCtrl::onDeleteItem(wxTreeEvent& event) {
    // A deleted item must leave the list, or clearCutItems would later set the colour of an item
    // that is gone.
    std::erase(cutItems_, event.GetItem());
    event.Skip();
}

// ---- drops ----

wxTreeItemId ProjectManagerTreeCtrl::dropTargetItem() const {
    // A paste normally has no highlighted row and so goes to the focused one.
    return dropHighlight_.IsOk() ? dropHighlight_ : GetFocusedItem();
}

void ProjectManagerTreeCtrl::setDropHighlight(const wxTreeItemId& item) {
    if (dropHighlight_.IsOk() && dropHighlight_ != item)
        SetItemDropHighlight(dropHighlight_, false);
    dropHighlight_ = item;
    if (item.IsOk())
        SetItemDropHighlight(item, true);
}

bool ProjectManagerTreeCtrl::dropInto(const std::vector<std::string>& paths, bool move) {
    if (builder_ == nullptr || transfer_ == nullptr)
        return false;
    const AdmBase* target = builder_->itemOf(nodeOf(dropTargetItem()));
    if (!canReceiveFiles(target))
        return false;
    const std::string folder = target->getPath();
    const bool done =
        move ? transfer_->moveDroppedItems(paths, folder) : transfer_->copyDroppedItems(paths, folder);
    // An external file moved away leaves the workspace's group of external files.
    AdmWorkspace* workspace = builder_->workspace();
    if (done && move && workspace != nullptr) {
        // removeFile stands before the "or" so that it runs for every file found, even when an
        // earlier one has already set the flag. The group is then refreshed once for the whole
        // list.
        bool left = false;
        for (const std::string& path : paths)
            if (AdmFile* file = workspace->getLooseFiles().findFile(path))
                left = workspace->getLooseFiles().removeFile(*file) || left;
        if (left)
            builder_->refreshExternalFiles();
    }
    return done;
}

bool ProjectManagerTreeCtrl::handleDroppedFiles(const std::vector<std::string>& paths, DropEffect effect,
                                                bool askFirst) {
    bool done = false;
    if (askFirst) {
        wxMenu menu;
        menu.Append(kMoveHere, wxString::FromUTF8(loadResourceString(resources::IDS_DND_MOVE_HERE)));
        menu.Append(kCopyHere, wxString::FromUTF8(loadResourceString(resources::IDS_DND_COPY_HERE)));
        menu.Append(kCancelDrop, wxString::FromUTF8(loadResourceString(resources::IDS_DND_CANCEL)));
        // A set chooseFromMenu_ answers in place of the popup menu. Cancel, or a menu closed
        // without a choice, matches neither command and transfers nothing.
        const int chosen = chooseFromMenu_ ? chooseFromMenu_(menu) : GetPopupMenuSelectionFromUser(menu);
        if (chosen == kMoveHere || chosen == kCopyHere)
            done = dropInto(paths, chosen == kMoveHere);
    } else if (effect != DropEffect::None) {
        done = dropInto(paths, effect == DropEffect::Move);
    }
    // Cleared last, because dropInto reads its target from the highlight.
    setDropHighlight(wxTreeItemId());
    return done;
}

void ProjectManagerTreeCtrl::onBeginDrag(wxTreeEvent& event) {
    // GTK starts a drag only from inside the pointer event that began it: no CallAfter here.
    startDrag(event.GetEventType() == wxEVT_TREE_BEGIN_RDRAG);
}

void ProjectManagerTreeCtrl::startDrag(bool rightButton) {
    if (builder_ == nullptr)
        return;
    const auto paths = FileTransfer::collectSelectedPaths(builder_->selectedItems());
    if (!paths)
        return;
    // A busy program sees a quick gesture late: the button is up already, and its release, waiting
    // in the queue, would end the toolkit's drag before the drag found where it was. The drop then
    // happens at that release.
    const wxMouseState now = wxGetMouseState();
    if (releasing_ || !(rightButton ? now.RightIsDown() : now.LeftIsDown())) {
        // The paths are stored with the button that dragged them; onButtonUp picks them up and
        // makes the drop itself.
        lateDrop_ = LateDrop{rightButton, *paths};
        return;
    }
    // wxDropSource does not own its data, and DoDragDrop returns when the drag is over, so the
    // list is deleted after it.
    wxFileDataObject* files = fileListOf(*paths);
    wxDropSource source(this);
    source.SetData(*files);
    dragging_ = true;
    rightDrag_ = rightButton;
    source.DoDragDrop(wxDrag_AllowMove);
    dragging_ = false;
    rightDrag_ = false;
    delete files;
}

void ProjectManagerTreeCtrl::onButtonDown(wxMouseEvent& event) {
    setDropHighlight(wxTreeItemId());
    lateDrop_.reset();
    // The item's tip, set when the pointer came onto it, would show while the button is held and
    // hang over the rows a drag goes to.
    UnsetToolTip();
    int flags = 0;
    const wxTreeItemId pressed = HitTest(event.GetPosition(), flags);
    // A press on the expander button is no press on the item: pressedButton_ becomes 0 and no drag
    // can start from it.
    const bool onItem = pressed.IsOk() && (flags & wxTREE_HITTEST_ONITEMBUTTON) == 0;
    tipsHeld_ = true;
    tipsHeldOn_ = pressed;
    cancelRename();
    if (event.LeftDown()) {
        // isSlowSecondClick compares with the previous left press, so it must run before the two
        // lines below overwrite that record.
        renameCandidate_ = isSlowSecondClick(pressed, flags, event) ? pressed : wxTreeItemId();
        lastPressItem_ = pressed;
        lastPressMs_ = wxGetLocalTimeMillis();
    }
    pressedButton_ = onItem ? event.GetButton() : 0;
    pressedAt_ = event.GetPosition();
    event.Skip();
}

// Sends the tree's begin-drag event once the pointer has left the system's drag box around the
// press. With a limit of 8 in both directions, a move of (8, 8) is still a click and (9, 0) is a
// drag. The floor of 1 covers a metric the platform does not know, reported as -1.
bool ProjectManagerTreeCtrl::beginsDrag(const wxMouseEvent& event) {
    const wxPoint moved = event.GetPosition() - pressedAt_;
    if (pressedButton_ == 0 ||
        (std::abs(moved.x) <= std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this)) &&
         std::abs(moved.y) <= std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this))))
        return false;
    const bool right = pressedButton_ == wxMOUSE_BTN_RIGHT;
    // Reset before the event goes out, so one press begins at most one drag even if more motion
    // arrives while it runs.
    pressedButton_ = 0;
    int flags = 0;
    wxTreeEvent begin(right ? wxEVT_TREE_BEGIN_RDRAG : wxEVT_TREE_BEGIN_DRAG, this,
                      HitTest(pressedAt_, flags));
    begin.SetPoint(pressedAt_);
    // Handled at once, inside the pointer event: onBeginDrag and startDrag have finished when this
    // returns, which is why releasing_ can be a plain flag around the call.
    HandleWindowEvent(begin);
    return true;
}

void ProjectManagerTreeCtrl::onMotion(wxMouseEvent& event) {
    // The base control begins a drag at its third motion report, while the toolkit drops the
    // reports that queue up while the program is busy: a drag made then never began, and its
    // release opened the item's menu. A drag begins once the pointer is far enough from the press.
    if (event.Dragging()) {
        beginsDrag(event);
        return;
    }
    if (tipsHeld_) {
        // Tips stay held until the pointer moves off the row that was pressed.
        int flags = 0;
        tipsHeld_ = HitTest(event.GetPosition(), flags) == tipsHeldOn_;
    }
    event.Skip();
}

void ProjectManagerTreeCtrl::onButtonUp(wxMouseEvent& event) {
    // No report of the motion may have come before the release: the release far from the press
    // is the drag's end.
    bool dragged = false;
    if (pressedButton_ == event.GetButton()) {
        // Tells startDrag that the button is already up, so it fills lateDrop_, which the code
        // below then uses.
        releasing_ = true;
        dragged = beginsDrag(event);
        releasing_ = false;
    }
    pressedButton_ = 0;
    if (event.LeftUp()) {
        // The control's own rename on any click on the current row is never started: a click that
        // only meant to give the tree the focus opened the name, and a paste went into it.
        m_lastOnSame = false;
        int flags = 0;
        const wxTreeItemId released = HitTest(event.GetPosition(), flags);
        if (!dragged && renameCandidate_.IsOk() && released == renameCandidate_ &&
            (flags & wxTREE_HITTEST_ONITEMLABEL) != 0) {
            renameItem_ = renameCandidate_;
            // The rename waits for one double-click time, so that a further press can still call
            // it off through cancelRename.
            renameTimer_.StartOnce(std::max(1, wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this)));
        }
        renameCandidate_ = wxTreeItemId();
    }
    // The release must be of the button that dragged: for a left drag rightButton is false and a
    // left release gives RightUp false, so they match. Any other release goes on to the control.
    if (!lateDrop_ || lateDrop_->rightButton != event.RightUp()) {
        event.Skip();
        return;
    }
    const LateDrop drop = std::move(*lateDrop_);
    lateDrop_.reset();
    int flags = 0;
    const wxTreeItemId item =
        GetClientRect().Contains(event.GetPosition()) ? HitTest(event.GetPosition(), flags) : wxTreeItemId();
    // startDrag fills lateDrop_ only when builder_ is set, so it needs no test here. A release
    // outside the client area has no item.
    const DropEffect effect = DragOverRules::effectOver(builder_->itemOf(nodeOf(item)), true,
                                                        event.ControlDown(), event.ShiftDown());
    if (effect == DropEffect::None)
        return;
    // Set now, because handleDroppedFiles runs after this event and finds its target through the
    // highlight.
    setDropHighlight(item);
    CallAfter([this, drop, effect] { handleDroppedFiles(drop.paths, effect, drop.rightButton); });
}

} // namespace talvor
